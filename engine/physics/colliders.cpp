// Collider components: world-space geometry (closest points, bounds) from the object's
// transform, joining and leaving the physics world, and their template fields.
#include <algorithm>
#include <cmath>

#include "engine/physics/world_internal.h"
#include "engine/resources/registry.h"

namespace eng {

namespace {

// Unit vector of a local axis; an out-of-range direction is clamped, so 7 acts as 2 (z) instead of
// indexing past the vector.
glm::vec3 Axis(int direction) {
  glm::vec3 a(0.0f);
  a[std::clamp(direction, 0, 2)] = 1.0f;
  return a;
}

// Radius scale of a round shape around `direction`: the larger of the two other scales.
float RadialScale(const glm::vec3& s, int direction) {
  // The modulo wraps to the two axes across the direction: for direction 1 and scale (2, 5, 3) it
  // compares 3 and 2 and gives 3.
  int d = std::clamp(direction, 0, 2);
  return std::max(s[(d + 1) % 3], s[(d + 2) % 3]);
}

// A point inside or on the sphere is its own closest point. With a radius of zero or more, that
// early answer also covers p at the centre, where r / len would divide by zero.
glm::vec3 ClosestOnSphere(const glm::vec3& centre, float r, const glm::vec3& p) {
  glm::vec3 d = p - centre;
  float len = glm::length(d);
  return len <= r ? p : centre + d * (r / len);
}

}  // namespace

// The pose all shapes below work in. The centre already includes the transform's scale, while
// sizes must still be multiplied by f.scale; its absolute value keeps extents positive under a
// mirrored (negative) scale.
ColliderFrame FrameOf(const Collider& c) {
  const Transform& t = c.transform();
  ColliderFrame f;
  f.centre = c.center == glm::vec3(0.0f) ? t.position() : t.TransformPoint(c.center);
  f.rotation = t.rotation();
  f.scale = glm::abs(t.lossyScale());
  return f;
}

Collider::~Collider() {
  // The world can be gone before its colliders, hence the null check here and in the two leave
  // hooks.
  if (impl_)
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Untrack(this);
}

void Collider::OnEnable() { Engine::Get().System<PhysicsWorld>().Track(this); }
void Collider::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->Leave(this);
}
void Collider::OnDestroy() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->Leave(this);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (impl_ && impl_->id && impl_->rb) return impl_->rb->owner;
  // Without a body recorded in impl_, the search starts at the collider's own object and climbs,
  // so the nearest Rigidbody wins.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>()) return rb;
  return nullptr;
}

// The base has no shape: it answers with its object's position and, below, with bounds of zero
// extent. Each kind overrides both.
glm::vec3 Collider::ClosestPoint(const glm::vec3&) const { return transform().position(); }
Bounds Collider::bounds() const { return Bounds{transform().position(), glm::vec3(0.0f)}; }

glm::vec3 SphereCollider::ClosestPoint(const glm::vec3& p) const {
  ColliderFrame f = FrameOf(*this);
  // The largest scale applies to the whole radius, so a sphere stays round: radius 0.5 under scale
  // (1, 3, 2) becomes 1.5.
  float s = std::max({f.scale.x, f.scale.y, f.scale.z});
  return ClosestOnSphere(f.centre, radius * s, p);
}
Bounds SphereCollider::bounds() const {
  ColliderFrame f = FrameOf(*this);
  float s = std::max({f.scale.x, f.scale.y, f.scale.z});
  return Bounds{f.centre, glm::vec3(radius * s)};
}

glm::vec3 BoxCollider::ClosestPoint(const glm::vec3& p) const {
  ColliderFrame f = FrameOf(*this);
  glm::vec3 half = 0.5f * glm::abs(size) * f.scale;
  // Only position and rotation are undone here, not scale, which is why half carries it. With half
  // (1, 1, 1), a local point (3, 0.5, 0) clamps to (1, 0.5, 0).
  glm::vec3 local = glm::inverse(f.rotation) * (p - f.centre);
  glm::vec3 clamped = glm::clamp(local, -half, half);
  return clamped == local ? p : f.centre + f.rotation * clamped;  // inside: the point itself
}
Bounds BoxCollider::bounds() const {
  ColliderFrame f = FrameOf(*this);
  glm::vec3 half = 0.5f * glm::abs(size) * f.scale;
  glm::mat3 r = glm::mat3_cast(f.rotation);
  glm::vec3 ext(0.0f);
  // The columns of r are the box's axes in world space, and each adds its absolute reach. A unit
  // cube turned 45 degrees about z gets about 0.707 in x and y, and 0.5 in z.
  for (int i = 0; i < 3; ++i) ext += glm::abs(r[i]) * half[i];
  return Bounds{f.centre, ext};
}

glm::vec3 CapsuleCollider::ClosestPoint(const glm::vec3& p) const {
  ColliderFrame f = FrameOf(*this);
  glm::vec3 a = f.rotation * Axis(direction);
  float r = radius * RadialScale(f.scale, direction);
  // Height includes both round caps, so hh is half of the straight part only: height 2 and radius
  // 0.5 give 0.5. A capsule shorter than its diameter gets 0 and acts as a sphere, and the clamp
  // below keeps its limits in order.
  float hh = std::max(0.0f, 0.5f * height * f.scale[std::clamp(direction, 0, 2)] - r);
  glm::vec3 onSegment = f.centre + a * std::clamp(glm::dot(p - f.centre, a), -hh, hh);
  return ClosestOnSphere(onSegment, r, p);
}
Bounds CapsuleCollider::bounds() const {
  ColliderFrame f = FrameOf(*this);
  glm::vec3 a = f.rotation * Axis(direction);
  float r = radius * RadialScale(f.scale, direction);
  float hh = std::max(0.0f, 0.5f * height * f.scale[std::clamp(direction, 0, 2)] - r);
  // The box around the two cap centres, grown by the radius on every side.
  return Bounds{f.centre, glm::abs(a) * hh + glm::vec3(r)};
}

glm::vec3 CylinderCollider::ClosestPoint(const glm::vec3& p) const {
  ColliderFrame f = FrameOf(*this);
  glm::vec3 a = f.rotation * Axis(direction);
  float r = radius * RadialScale(f.scale, direction);
  // Unlike the capsule's, the ends are flat and lie at the full half height, so no radius is taken
  // off.
  float hh = 0.5f * height * f.scale[std::clamp(direction, 0, 2)];
  glm::vec3 d = p - f.centre;
  float along = glm::dot(d, a);
  glm::vec3 radial = d - a * along;
  float len = glm::length(radial);
  if (len <= r && std::abs(along) <= hh) return p;
  // The radial and axial parts are limited separately. With r = 1 and hh = 2, a point 5 along the
  // axis and 0.5 off it lands on the flat end at 2, still 0.5 off.
  if (len > r) radial *= r / len;
  return f.centre + a * std::clamp(along, -hh, hh) + radial;
}
Bounds CylinderCollider::bounds() const {
  ColliderFrame f = FrameOf(*this);
  glm::vec3 a = f.rotation * Axis(direction);
  float r = radius * RadialScale(f.scale, direction);
  float hh = 0.5f * height * f.scale[std::clamp(direction, 0, 2)];
  glm::vec3 ext;
  // A flat disc reaches r * sqrt(1 - a[i]^2) along world axis i, so an upright cylinder gets r
  // sideways and hh in height. The max keeps rounding that puts a[i] just over 1 from giving the
  // root a negative number.
  for (int i = 0; i < 3; ++i) ext[i] = hh * std::abs(a[i]) + r * std::sqrt(std::max(0.0f, 1.0f - a[i] * a[i]));
  return Bounds{f.centre, ext};
}

namespace {
// Fields every collider kind shares (they live on the Collider base).
template <class C, class V>
Member<C> Base(const char* name, V Collider::*m) {
  // A pointer to a base member converts to one of the derived class, which lets Field bind the
  // shared members to the concrete kind C.
  return Field<C, V>(name, static_cast<V C::*>(m));
}
}  // namespace

// Shared fields are listed again for each kind, so a new one on Collider needs a Base line in all
// four registrations.
MF_REGISTER_COMPONENT(SphereCollider, Base<SphereCollider>("isTrigger", &Collider::isTrigger),
                      Base<SphereCollider>("center", &Collider::center),
                      Base<SphereCollider>("friction", &Collider::friction),
                      Base<SphereCollider>("restitution", &Collider::restitution),
                      Field("radius", &SphereCollider::radius));
MF_REGISTER_COMPONENT(BoxCollider, Base<BoxCollider>("isTrigger", &Collider::isTrigger),
                      Base<BoxCollider>("center", &Collider::center),
                      Base<BoxCollider>("friction", &Collider::friction),
                      Base<BoxCollider>("restitution", &Collider::restitution), Field("size", &BoxCollider::size));
MF_REGISTER_COMPONENT(CapsuleCollider, Base<CapsuleCollider>("isTrigger", &Collider::isTrigger),
                      Base<CapsuleCollider>("center", &Collider::center),
                      Base<CapsuleCollider>("friction", &Collider::friction),
                      Base<CapsuleCollider>("restitution", &Collider::restitution),
                      Field("radius", &CapsuleCollider::radius), Field("height", &CapsuleCollider::height),
                      Field("direction", &CapsuleCollider::direction));
MF_REGISTER_COMPONENT(CylinderCollider, Base<CylinderCollider>("isTrigger", &Collider::isTrigger),
                      Base<CylinderCollider>("center", &Collider::center),
                      Base<CylinderCollider>("friction", &Collider::friction),
                      Base<CylinderCollider>("restitution", &Collider::restitution),
                      Field("radius", &CylinderCollider::radius), Field("height", &CylinderCollider::height),
                      Field("direction", &CylinderCollider::direction));

}  // namespace eng
