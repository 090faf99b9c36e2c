// MathBlock: a block carrying a number on a 3D label. A multiply block ("x3") is a volume
// that balls pass through, each ball making that many clones; a minus block ("-5") is a
// solid barrier that swallows one ball per hit and disappears when its number reaches 0.
// Balls find the block through the tag "MathBlock" on its child "Collider".
#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/resources/registry.h"

namespace eng {
class BoxCollider;
class TextLabel3D;
}  // namespace eng

namespace mf {

class MathBlock : public eng::Component {
 public:
  enum class Etype { Multiple = 0, Minus = 1 };

  Etype type = Etype::Multiple;
  int mathNumber = 0;  // starting number

  int MathCnt() const { return _mMathCnt; }
  // Stores max(0, value) and refreshes the label; at 0 the block hides itself.
  void SetMathCnt(int value);
  eng::TextLabel3D* txtMesh() const;

  void Awake() override;
  void Start() override;

 private:
  void OnMathCntUpdate();

  int _mMathCnt = 0;
  std::string _stMath;
  eng::Ref<eng::BoxCollider> _collider;
  eng::Ref<eng::TextLabel3D> _txtMesh;
};

}  // namespace mf

MF_ENUM_NAMES(mf::MathBlock::Etype, "Multiple", "Minus");
