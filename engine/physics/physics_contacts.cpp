// Contacts: the touching collider pairs of each step, diffed against the last step's, and
// delivered as contact begins and trigger enters and exits.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/world_internal.h"

namespace eng {

bool PhysicsWorld::State::Present(uint32_t id) const {
  auto it = byId.find(id);
  return it != byId.end() && it->second->owner->isActiveAndEnabled();
}

// Where and how a pair touches in a manifold, told for collider `ca` (body0's side).
PhysicsWorld::State::FreshPair PhysicsWorld::State::Capture(const btPersistentManifold* m, const Collider::Impl* ca,
                                                            const Collider::Impl* cb) const {
  const Body* a = BodyOf(m->getBody0());
  const Body* b = BodyOf(m->getBody1());
  const btScalar limit = m->getContactBreakingThreshold();
  FreshPair fp;
  fp.idA = ca->id;
  fp.idB = cb->id;
  for (int k = 0; k < m->getNumContacts(); ++k) {
    const btManifoldPoint& q = m->getContactPoint(k);
    if (q.getDistance() > limit || ColliderAt(a, q.m_index0) != ca || ColliderAt(b, q.m_index1) != cb) continue;
    ContactPoint cp;
    cp.point = 0.5f * (ToGlm(q.getPositionWorldOnA()) + ToGlm(q.getPositionWorldOnB()));
    cp.normal = ToGlm(q.m_normalWorldOnB);
    fp.points.push_back(cp);
  }
  // Velocities from before the internal step that brought them together.
  auto velocityOf = [](const Body* body, const btCollisionObject* o) {
    if (body->kind != Body::Kind::Rigid) return glm::vec3(0.0f);
    if (body->dynamic) return body->rb->preVelocity;
    return ToGlm(btRigidBody::upcast(o)->getLinearVelocity());
  };
  fp.relativeVelocity = velocityOf(a, m->getBody0()) - velocityOf(b, m->getBody1());
  return fp;
}

// Records the touching collider pairs of the latest internal step. After the last one every
// pair counts; after earlier ones only pairs that did not touch last step (a touch that
// starts and ends inside one fixed step still begins), and pairs of two resting objects,
// which cannot have changed, are skipped.
void PhysicsWorld::State::Gather(bool final) {
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (!points) continue;
    if (!final && !m->getBody0()->isActive() && !m->getBody1()->isActive()) continue;
    const Body* a = BodyOf(m->getBody0());
    const Body* b = BodyOf(m->getBody1());
    if (!a || !b) continue;
    const btScalar limit = m->getContactBreakingThreshold();
    uint64_t last = 0;
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > limit) continue;  // a predicted contact, not a touch
      Collider::Impl* ca = ColliderAt(a, pt.m_index0);
      Collider::Impl* cb = ColliderAt(b, pt.m_index1);
      if (!ca || !cb || !ca->id || !cb->id || ca == cb) continue;
      uint32_t lo = std::min(ca->id, cb->id), hi = std::max(ca->id, cb->id);
      uint64_t key = (uint64_t(lo) << 32) | hi;
      if (key == last) continue;
      last = key;
      if (final) {
        records.push_back({key, seq++, -1, m, ca->id, cb->id});
        rawKeys.push_back(key);
      } else if (!std::binary_search(prevKeys.begin(), prevKeys.end(), key)) {
        records.push_back({key, seq++, static_cast<int32_t>(freshPairs.size()), nullptr, ca->id, cb->id});
        freshPairs.push_back(Capture(m, ca, cb));
        ++earlyRecords;
      }
    }
  }
}

namespace {

// The objects that hear about a collider's events: its own and its rigid body's.
std::vector<Ref<Component>> Listeners(const Collider::Impl& c) {
  std::vector<Ref<Component>> out;
  GameObject& go = c.owner->gameObject();
  for (auto& comp : go.components()) out.emplace_back(comp.get());
  if (c.rb && &c.rb->owner->gameObject() != &go)
    for (auto& comp : c.rb->owner->gameObject().components()) out.emplace_back(comp.get());
  return out;
}

}  // namespace

void PhysicsWorld::State::DiffAndDeliver(PhysicsWorld::Stats& stats) {
  auto t0 = Clock::now();
  stats.contactBegins = stats.triggerEnters = stats.triggerExits = 0;
  if (quiet) {
    stats.pairs = static_cast<int>(prevKeys.size());
    return;
  }
  // Nothing touched or let go: the same pairs in the same order as last step (a resting pile).
  bool same = earlyRecords == 0 && !lastHadEarly && rawKeys == lastRawKeys;
  lastHadEarly = earlyRecords > 0;
  lastRawKeys.swap(rawKeys);
  if (same) {
    stats.pairs = static_cast<int>(prevKeys.size());
    stats.diffMs += MsSince(t0);
    return;
  }
  std::vector<Event> exits, begins;
  Diff(exits, begins);
  stats.diffMs += MsSince(t0);
  stats.pairs = static_cast<int>(records.size());

  // Leaves first (they tell of the state before the step), then begins in world order.
  for (const Event& e : exits) Deliver(e, stats);
  for (const Event& e : begins) Deliver(e, stats);
}

// This step's pairs against the last step's: the pairs that began and those that ended,
// each list in the order the pairs were first reported. This step's keys become the last.
void PhysicsWorld::State::Diff(std::vector<Event>& exits, std::vector<Event>& begins) {
  // One record per pair, its first report first.
  std::sort(records.begin(), records.end(),
            [](const Record& a, const Record& b) { return a.key != b.key ? a.key < b.key : a.seq < b.seq; });
  records.erase(
      std::unique(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.key == b.key; }),
      records.end());
  // Walk both sorted key lists at once.
  size_t i = 0, j = 0;
  while (i < records.size() || j < prevKeys.size()) {
    if (j == prevKeys.size() || (i < records.size() && records[i].key < prevKeys[j])) {
      Record& r = records[i++];
      if (r.fresh < 0 && r.manifold) {
        // Seen first after the last internal step: its manifold is still there to read.
        Collider::Impl* ca = byId[r.idA];
        Collider::Impl* cb = byId[r.idB];
        r.fresh = static_cast<int32_t>(freshPairs.size());
        freshPairs.push_back(Capture(r.manifold, ca, cb));
      }
      begins.push_back({r.seq, r.idA, r.idB, r.fresh, false});
    } else if (i == records.size() || prevKeys[j] < records[i].key) {
      exits.push_back({prevSeq[j], uint32_t(prevKeys[j] >> 32), uint32_t(prevKeys[j]), -1, true});
      ++j;
    } else {
      ++i;
      ++j;
    }
  }
  prevKeys.resize(records.size());
  prevSeq.resize(records.size());
  for (size_t k = 0; k < records.size(); ++k) {
    prevKeys[k] = records[k].key;
    prevSeq[k] = records[k].seq;
  }
  auto bySeq = [](const Event& x, const Event& y) { return x.seq < y.seq; };
  std::sort(exits.begin(), exits.end(), bySeq);
  std::sort(begins.begin(), begins.end(), bySeq);
}

// One event to both sides. Each delivery checks again that both colliders are still in the
// world: an earlier handler may have taken one away.
void PhysicsWorld::State::Deliver(const Event& e, PhysicsWorld::Stats& stats) {
  if (!Present(e.idA) || !Present(e.idB)) return;
  Collider::Impl* a = byId[e.idA];
  Collider::Impl* b = byId[e.idB];
  if (a->trigger || b->trigger) {
    if (!a->rb && !b->rb) return;
    ++(e.exit ? stats.triggerExits : stats.triggerEnters);
    DeliverTrigger(e);
    return;
  }
  if (e.exit) return;  // touching ends without an event
  bool aDynamic = a->rb && !a->rb->owner->isKinematic, bDynamic = b->rb && !b->rb->owner->isKinematic;
  if (!aDynamic && !bDynamic) return;
  ++stats.contactBegins;
  DeliverContact(e);
}

void PhysicsWorld::State::DeliverTrigger(const Event& e) {
  for (int side = 0; side < 2; ++side) {
    uint32_t selfId = side ? e.idB : e.idA, otherId = side ? e.idA : e.idB;
    if (!Present(selfId) || !Present(otherId)) return;
    Collider::Impl* self = byId[selfId];
    for (Ref<Component>& l : Listeners(*self)) {
      if (!Present(otherId)) return;
      Collider* other = byId[otherId]->owner;
      if (Component* comp = l.get()) {
        if (e.exit)
          comp->OnTriggerExit(*other);
        else
          comp->OnTriggerEnter(*other);
      }
    }
  }
}

void PhysicsWorld::State::DeliverContact(const Event& e) {
  const FreshPair* fp = e.fresh >= 0 ? &freshPairs[e.fresh] : nullptr;
  for (int side = 0; side < 2; ++side) {
    uint32_t selfId = side ? e.idB : e.idA, otherId = side ? e.idA : e.idB;
    if (!Present(selfId) || !Present(otherId)) return;
    Collider::Impl* self = byId[selfId];
    Collider::Impl* other = byId[otherId];
    Collision col;
    col.collider = other->owner;
    col.rigidbody = other->rb ? other->rb->owner : nullptr;
    col.gameObject = &other->owner->gameObject();
    if (fp) {
      col.contacts = fp->points;
      col.relativeVelocity = fp->relativeVelocity;
      if (side) {
        for (ContactPoint& p : col.contacts) p.normal = -p.normal;
        col.relativeVelocity = -col.relativeVelocity;
      }
    }
    for (Ref<Component>& l : Listeners(*self)) {
      if (!Present(otherId) || !Present(selfId)) return;
      if (Component* comp = l.get()) comp->OnCollisionEnter(col);
    }
  }
}

}  // namespace eng
