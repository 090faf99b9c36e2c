// One row of the gift reward table "Data/Gift": which skin the n-th gift unlocks and how many
// cleared levels fill the meter for it.
#pragma once
#include <string>

namespace mf {

class GiftRewardData {
 public:
  int Index() const { return _index; }
  const std::string& Type() const { return _type; }  // "Ball" or "Stick"
  int Reward_Index() const { return _reward_Index; }
  float GetPoint() const { return _getPoint; }
  void SetIndex(int v) { _index = v; }
  void SetType(const std::string& v) { _type = v; }
  void SetReward_Index(int v) { _reward_Index = v; }
  void SetGetPoint(float v) { _getPoint = v; }
  // "<Color=#C8FE2E>[GiftReward]</Color> Index = 4, reward = Stick-2, GetPoint = 3"
  std::string ToString() const;

 private:
  int _index = 0;
  std::string _type;
  int _reward_Index = 0;
  float _getPoint = 0.0f;
};

}  // namespace mf
