/*
 * Formats a gift row's four fields into one line of colour-tagged text.
 */
#include "data/gift_reward_data.h"

#include "engine/core/format.h"

namespace mf {

// A default-constructed row prints "reward = -0", its type being empty.
std::string GiftRewardData::ToString() const {
  return eng::Format("<Color=#C8FE2E>[GiftReward]</Color> Index = {0}, reward = {1}-{2}, GetPoint = {3}", _index, _type,
                     _reward_Index, _getPoint);
}

}  // namespace mf
