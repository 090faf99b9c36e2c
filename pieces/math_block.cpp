#include "pieces/math_block.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/short_text.h"
#include "engine/physics/physics.h"
#include "engine/text/text_label_3d.h"

namespace mf {

namespace {

// Height of the block's collider: a thin volume for multiply blocks, a tall barrier for
// minus blocks.
constexpr float kMultipleHeight = 1.25f;
constexpr float kMinusHeight = 3.38f;

// Size of the box collider's world-space bounding box.
glm::vec3 WorldBoundsSize(const eng::BoxCollider& box) {
  const glm::mat4 m = box.transform().localToWorld();
  glm::vec3 lo(INFINITY), hi(-INFINITY);
  for (int i = 0; i < 8; ++i) {
    glm::vec3 corner = box.center + 0.5f * box.size * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    glm::vec3 w = glm::vec3(m * glm::vec4(corner, 1.0f));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return hi - lo;
}

}  // namespace

eng::TextLabel3D* MathBlock::txtMesh() const { return _txtMesh.get(); }

void MathBlock::Awake() {
  eng::GameObject* child = gameObject().FindChild("Collider");
  _collider = child ? child->GetComponent<eng::BoxCollider>() : nullptr;
  if (eng::BoxCollider* box = _collider.get()) {
    box->isTrigger = type == Etype::Multiple;
    glm::vec3 bounds = WorldBoundsSize(*box);
    box->size = glm::vec3(bounds.x, type == Etype::Multiple ? kMultipleHeight : kMinusHeight, bounds.z);
    // The block's hooks run before its child's, so the collider joins the world with
    // these settings.
  } else {
    eng::log::Error("math block \"{0}\": no child \"Collider\" with a BoxCollider",
                    eng::ShortText(gameObject().name()));
  }
  _txtMesh = gameObject().GetComponentInChildren<eng::TextLabel3D>(true);
  _stMath = type == Etype::Multiple ? "x" : "-";
}

void MathBlock::Start() {
  _mMathCnt = std::max(0, mathNumber);
  OnMathCntUpdate();
}

void MathBlock::SetMathCnt(int value) {
  _mMathCnt = std::max(0, value);
  OnMathCntUpdate();
}

void MathBlock::OnMathCntUpdate() {
  if (_mMathCnt == 0) {
    // The block goes with its collider, so later balls pass where it stood.
    gameObject().SetActive(false);
    return;
  }
  if (eng::TextLabel3D* label = _txtMesh.get()) label->SetText(eng::Format("{0}{1}", _stMath, _mMathCnt));
}

// "type" names the component in a template's component list, so the block's kind is written
// "blockType" there.
MF_REGISTER_COMPONENT(MathBlock, eng::Field("blockType", &MathBlock::type),
                      eng::Field("mathNumber", &MathBlock::mathNumber));

}  // namespace mf
