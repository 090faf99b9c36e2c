// Queries on the physics world: sphere overlap and rays. Each first brings the world up to
// date with the scene, so colliders enabled or moved by code this frame are found.
#include <algorithm>

#include "engine/physics/world_internal.h"

namespace eng::Physics {

namespace {

// Gives null when there is no world, which callers turn into an empty result. Sync runs
// SyncStructure and SyncStatics but not the pose catch-up of a step, so rigid bodies are queried
// at their simulated poses.
PhysicsWorld::State* SyncedState() {
  PhysicsWorld* w = PhysicsWorld::Current();
  if (!w) return nullptr;
  w->Sync();
  return &w->state();
}

// The null test must come first, since ColliderAt may give no collider. A record with a zero id or
// an inactive owner does not count as a hit either.
bool InWorld(const Collider::Impl* c) { return c && c->id && c->owner->isActiveAndEnabled(); }

struct OverlapCollector : btBroadphaseAabbCallback {
  std::vector<const Body*> bodies;
  bool process(const btBroadphaseProxy* proxy) override {
    // Objects without a Body are skipped. Triggers are kept, so OverlapSphere reports them too.
    if (const Body* b = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)))
      if (!b->noCollision) bodies.push_back(b);
    return true;
  }
};

struct RayCollector : btCollisionWorld::RayResultCallback {
  bool includeTriggers = false;
  glm::vec3 from{0.0f}, to{0.0f};
  std::vector<RaycastHit> hits;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Body* b = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    // Turning a body down here spares the exact ray test against its shape; the base class then
    // applies its group and mask filter.
    if (!b || b->noCollision || (b->trigger && !includeTriggers)) return false;
    return RayResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const Body* b = BodyOf(r.m_collisionObject);
    // For a compound shape Bullet passes the child's index in m_triangleIndex; for a single shape
    // there is no shape info and -1 goes to ColliderAt.
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider::Impl* c = ColliderAt(b, index);
    // Returning the fraction unchanged leaves the ray at full length, so a collider that is turned
    // down hides nothing behind it.
    if (!InWorld(c)) return m_closestHitFraction;
    // A local normal is turned by the basis alone, because a direction must not pick up the
    // object's position.
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    RaycastHit hit;
    hit.collider = c->owner;
    // The fraction runs over the clipped segment: on a 10 unit ray, 0.25 gives a distance of 2.5.
    hit.point = from + (to - from) * float(r.m_hitFraction);
    hit.distance = glm::length(to - from) * float(r.m_hitFraction);
    hit.normal = ToGlm(n.normalized());
    hits.push_back(hit);
    m_collisionObject = r.m_collisionObject;
    return m_closestHitFraction;  // keep looking: every hit is wanted
  }
};

}  // namespace

std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius) {
  std::vector<Collider*> out;
  PhysicsWorld::State* s = SyncedState();
  if (!s || radius < 0.0f) return out;
  OverlapCollector candidates;
  btVector3 r(radius, radius, radius);
  s->broadphase.aabbTest(ToBt(centre) - r, ToBt(centre) + r, candidates);
  // The broad phase only knows boxes; the collider's own shape decides.
  const float limit = radius * radius + 1e-6f;
  // With radius 1, a nearest point offset by (0.9, 0.9, 0) lies inside the query box, but 1.62
  // exceeds the limit of 1.000001 and it is dropped.
  auto test = [&](Collider::Impl* c) {
    if (!InWorld(c)) return;
    glm::vec3 d = c->owner->ClosestPoint(centre) - centre;
    if (glm::dot(d, d) <= limit) out.push_back(c->owner);
  };
  for (const Body* b : candidates.bodies) {
    // Children are tested one by one, so a compound body can add several colliders or none.
    if (b->compound)
      for (Collider::Impl* c : b->children) test(c);
    else
      test(b->single);
  }
  return out;
}

std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                                   bool includeTriggers) {
  PhysicsWorld::State* s = SyncedState();
  float len = glm::length(dir);
  // A zero direction must stop here, before the division by len below.
  if (!s || len <= 0.0f || maxDistance <= 0.0f) return {};
  RayCollector cb;
  cb.includeTriggers = includeTriggers;
  cb.from = origin;
  // The cap keeps the end point finite for a huge or infinite maxDistance. A dir of (0, 0, 2) with
  // maxDistance 5 ends 5 units away, not 10.
  cb.to = origin + dir / len * std::min(maxDistance, 1e5f);
  s->world->rayTest(ToBt(cb.from), ToBt(cb.to), cb);
  // Bullet reports hits in no distance order. The stable sort keeps equal distances in the order
  // they were reported.
  std::stable_sort(cb.hits.begin(), cb.hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return cb.hits;
}

// Gathers and sorts every hit to take the nearest; hit is left untouched when the answer is false.
bool Raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, RaycastHit& hit, bool includeTriggers) {
  std::vector<RaycastHit> hits = RaycastAll(origin, dir, maxDistance, includeTriggers);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

void SyncTransforms() { SyncedState(); }

}  // namespace eng::Physics
