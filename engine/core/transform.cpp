/*
 * Derives world placement by walking up the parents on each read; nothing is cached, so a moved
 * parent shows at once in its children. World setters go the other way, through the inverse of the
 * parent's placement, and store only local values. SetParent combines both: it reads the world
 * values, lets the owner re-parent, then writes them back.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {

int Transform::siblingIndex() const {
  // A transform without a parent has no list to search here, so it gives 0.
  const auto& list = parent_ ? parent_->children_ : std::vector<Transform*>{};
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { localRotation_ = glm::quat(glm::radians(degrees)); }

glm::mat4 Transform::localMatrix() const {
  // A point is scaled first, then rotated, then moved.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorld() const {
  glm::mat4 m = localMatrix();
  for (const Transform* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
  return m;
}

glm::vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  return glm::vec3(parent_->localToWorld() * glm::vec4(localPosition_, 1.0f));
}

glm::quat Transform::rotation() const {
  glm::quat q = localRotation_;
  for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = localScale_;
  // A per-axis product that ignores the rotations between levels.
  for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

void Transform::SetPosition(const glm::vec3& world) {
  localPosition_ = parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(world, 1.0f)) : world;
}

void Transform::SetRotation(const glm::quat& world) {
  localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    // For "A/B" the first pass takes "A" and restarts after the slash; the second finds no slash,
    // takes "B" and ends. The first child with a matching name wins, with no return to a later
    // namesake.
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_) {
      if (c->owner_->name() == part) {
        next = c;
        break;
      }
    }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  // The walk starts at this transform, so it counts as a child of itself.
  for (const Transform* p = this; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& list = parent_->children_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  // A parent from below this transform would close a loop, and the walks up the parents would
  // never end.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  glm::vec3 worldPos = position();
  glm::quat worldRot = rotation();
  glm::vec3 worldScale = lossyScale();
  owner_->ReparentInternal(parent);
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    // Dividing by the size and then applying the sign keeps mirrored parents right: world 2 under
    // parent -4 gives local -0.5. The small floor avoids dividing by zero.
    localScale_ = worldScale / glm::max(glm::abs(ps), glm::vec3(1e-6f)) * glm::sign(ps + glm::vec3(1e-9f));
  }
}

}  // namespace eng
