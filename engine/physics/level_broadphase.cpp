#include "engine/physics/level_broadphase.h"

#include <algorithm>
#include <map>
#include <utility>

#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>
#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

namespace eng {

namespace {

// Past this size a refit buys nothing: the sweep clamps stragglers to its edge instead.
constexpr btScalar kLargest = 1e4f;

}  // namespace

// A sweep that takes a whole level's objects at once. Adding objects one by one sorts each
// one's edges down past every edge above it on all three axes, n squared for a level's
// worth; here the edges are sorted once and the pairs found by one sweep along x.
class LevelBroadphase::Sweep : public bt32BitAxisSweep3 {
 public:
  using bt32BitAxisSweep3::bt32BitAxisSweep3;

  struct Item {
    btCollisionObject* object;
    btVector3 lo, hi;
    int shapeType, group, mask;
  };

  // Into an empty sweep: the items in order, so that their ids (which order each pair's
  // two sides) keep the order given.
  std::vector<btBroadphaseProxy*> AddAll(const std::vector<Item>& items, btDispatcher* dispatcher) {
    const unsigned n = static_cast<unsigned>(items.size());
    std::vector<btBroadphaseProxy*> out;
    out.reserve(n);
    std::vector<Edge> edges(2 * size_t(n));
    unsigned lo[3], hi[3];
    for (unsigned i = 0; i < n; ++i) {
      const Item& it = items[i];
      quantize(lo, it.lo, 0);
      quantize(hi, it.hi, 1);
      const unsigned id = allocHandle();
      Handle* h = getHandle(id);
      h->m_uniqueId = static_cast<int>(id);
      h->m_clientObject = it.object;
      h->m_collisionFilterGroup = it.group;
      h->m_collisionFilterMask = it.mask;
      h->m_aabbMin = it.lo;
      h->m_aabbMax = it.hi;
      h->m_dbvtProxy = m_raycastAccelerator ? m_raycastAccelerator->createProxy(it.lo, it.hi, it.shapeType, it.object,
                                                                               it.group, it.mask, dispatcher)
                                            : nullptr;
      for (int axis = 0; axis < 3; ++axis) {
        // Parked in the axis's edge list for the sort below.
        m_pEdges[axis][1 + 2 * i] = Edge{lo[axis], id};
        m_pEdges[axis][2 + 2 * i] = Edge{hi[axis], id};
      }
      out.push_back(h);
    }
    for (int axis = 0; axis < 3; ++axis) {
      Edge* first = m_pEdges[axis] + 1;
      Edge* last = first + 2 * size_t(n);
      *last = m_pEdges[axis][0];  // the closing sentinel moves up behind the new edges
      last->m_pos = m_handleSentinel;
      std::sort(first, last, [](const Edge& a, const Edge& b) {
        return a.m_pos != b.m_pos ? a.m_pos < b.m_pos : a.m_handle < b.m_handle;
      });
      m_pHandles[0].m_maxEdges[axis] = static_cast<unsigned>(2 * n + 1);
      for (unsigned k = 1; k <= 2 * n; ++k) {
        Handle* h = getHandle(m_pEdges[axis][k].m_handle);
        (m_pEdges[axis][k].IsMax() ? h->m_maxEdges : h->m_minEdges)[axis] = k;
      }
    }
    // Pairs: along x, each object meets those whose x range is open where its own begins.
    std::vector<Handle*> open;
    std::vector<unsigned> slot(m_maxHandles, 0);
    for (unsigned k = 1; k <= 2 * n; ++k) {
      const Edge& e = m_pEdges[0][k];
      Handle* h = getHandle(e.m_handle);
      if (e.IsMax()) {
        const unsigned s = slot[e.m_handle];
        open[s] = open.back();
        slot[open[s]->m_uniqueId] = s;
        open.pop_back();
        continue;
      }
      for (Handle* o : open)
        if (Overlap(h, o, 1) && Overlap(h, o, 2)) m_pairCache->addOverlappingPair(h, o);
      slot[e.m_handle] = static_cast<unsigned>(open.size());
      open.push_back(h);
    }
    return out;
  }

  // Lets go of the objects' ray proxies before the sweep goes (which frees its handles as a
  // whole); their pairs must be gone already.
  void DropAll(const std::vector<btBroadphaseProxy*>& proxies, btDispatcher* dispatcher) {
    for (btBroadphaseProxy* p : proxies) {
      Handle* h = static_cast<Handle*>(p);
      if (m_raycastAccelerator && h->m_dbvtProxy) m_raycastAccelerator->destroyProxy(h->m_dbvtProxy, dispatcher);
      h->m_dbvtProxy = nullptr;
    }
  }

 private:
  static bool Overlap(const Handle* a, const Handle* b, int axis) {
    return !(a->m_maxEdges[axis] < b->m_minEdges[axis] || b->m_maxEdges[axis] < a->m_minEdges[axis]);
  }
};

LevelBroadphase::LevelBroadphase() : inner_(std::make_unique<btDbvtBroadphase>(&pairs_)) {}

LevelBroadphase::~LevelBroadphase() = default;

bool LevelBroadphase::Inside(const btVector3& lo, const btVector3& hi) const {
  return lo.x() >= lo_.x() && lo.y() >= lo_.y() && lo.z() >= lo_.z() && hi.x() <= hi_.x() && hi.y() <= hi_.y() &&
         hi.z() <= hi_.z();
}

btBroadphaseProxy* LevelBroadphase::createProxy(const btVector3& lo, const btVector3& hi, int shapeType, void* owner,
                                                int group, int mask, btDispatcher* dispatcher) {
  if (fitted_ && proxies_.size() + 1 > capacity_) Refit(dispatcher, 2 * (proxies_.size() + 1));
  btBroadphaseProxy* p = inner_->createProxy(lo, hi, shapeType, owner, group, mask, dispatcher);
  p->m_aabbMin = lo;  // the sweep keeps a new proxy's box only from its first move on
  p->m_aabbMax = hi;
  slot_[p] = proxies_.size();
  proxies_.push_back(p);
  if (fitted_ && !Inside(lo, hi)) outside_ = true;
  return p;
}

void LevelBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  auto it = slot_.find(proxy);
  if (it != slot_.end()) {
    size_t i = it->second;
    slot_.erase(it);
    if (i + 1 != proxies_.size()) {
      proxies_[i] = proxies_.back();
      slot_[proxies_[i]] = i;
    }
    proxies_.pop_back();
  }
  inner_->destroyProxy(proxy, dispatcher);
}

void LevelBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& lo, const btVector3& hi,
                              btDispatcher* dispatcher) {
  if (fitted_ && !Inside(lo, hi)) outside_ = true;
  inner_->setAabb(proxy, lo, hi, dispatcher);
}

void LevelBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& lo, btVector3& hi) const {
  inner_->getAabb(proxy, lo, hi);
}

void LevelBroadphase::rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                              const btVector3& lo, const btVector3& hi) {
  // The sweep answers rays (pointer picks and fast balls' sweeps) from its tree of the same
  // boxes, so a sweep costs log n, not a test of every box.
  inner_->rayTest(from, to, callback, lo, hi);
}

void LevelBroadphase::aabbTest(const btVector3& lo, const btVector3& hi, btBroadphaseAabbCallback& callback) {
  inner_->aabbTest(lo, hi, callback);
}

void LevelBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  if (!proxies_.empty() && (!fitted_ || outside_)) {
    if (!fitted_ || (hi_ - lo_).length() < kLargest) Refit(dispatcher, std::max(capacity_, 2 * proxies_.size()));
    outside_ = false;
  }
  inner_->calculateOverlappingPairs(dispatcher);
}

void LevelBroadphase::getBroadphaseAabb(btVector3& lo, btVector3& hi) const { inner_->getBroadphaseAabb(lo, hi); }

void LevelBroadphase::resetPool(btDispatcher* dispatcher) { inner_->resetPool(dispatcher); }

void LevelBroadphase::Refit(btDispatcher* dispatcher, size_t count) {
  // The objects in the order of their ids, which is the order they came in.
  std::vector<btBroadphaseProxy*> order = proxies_;
  std::sort(order.begin(), order.end(),
            [](const btBroadphaseProxy* a, const btBroadphaseProxy* b) { return a->m_uniqueId < b->m_uniqueId; });
  std::vector<Sweep::Item> moved;
  moved.reserve(order.size());
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  for (btBroadphaseProxy* p : order) {
    Sweep::Item m{static_cast<btCollisionObject*>(p->m_clientObject),
                  {},
                  {},
                  0,
                  p->m_collisionFilterGroup,
                  p->m_collisionFilterMask};
    inner_->getAabb(p, m.lo, m.hi);
    m.shapeType = m.object->getCollisionShape()->getShapeType();
    lo.setMin(m.lo);
    hi.setMax(m.hi);
    moved.push_back(m);
  }
  // The pairs' contact algorithms (and their contacts) are kept aside while the proxies go.
  std::map<std::pair<void*, void*>, btCollisionAlgorithm*> kept;
  for (int i = 0; i < pairs_.getNumOverlappingPairs(); ++i) {
    btBroadphasePair& pair = pairs_.getOverlappingPairArray()[i];
    if (!pair.m_algorithm) continue;
    kept[{pair.m_pProxy0->m_clientObject, pair.m_pProxy1->m_clientObject}] = pair.m_algorithm;
    pair.m_algorithm = nullptr;
  }
  // Then every old pair goes, last first (each removal is then a hash lookup), and the old
  // broadphase with its objects: taking them out of a sweep one by one would sort each one's
  // edges up past all the others, n squared again.
  while (const int n = pairs_.getNumOverlappingPairs()) {
    btBroadphasePair& pair = pairs_.getOverlappingPairArray()[n - 1];
    pairs_.removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);
  }
  if (fitted_)
    static_cast<Sweep*>(inner_.get())->DropAll(proxies_, dispatcher);
  else
    for (btBroadphaseProxy* p : proxies_) inner_->destroyProxy(p, dispatcher);
  proxies_.clear();
  slot_.clear();

  // Room around the objects: half the level's size, at least 2 units, and clamped.
  const btVector3 size = hi - lo;
  const btScalar pad = btMax(btScalar(2), btScalar(0.5) * btMax(size.x(), btMax(size.y(), size.z())));
  const btVector3 room(pad, pad, pad), limit(kLargest, kLargest, kLargest);
  lo_ = (lo - room);
  hi_ = (hi + room);
  lo_.setMax(-limit);
  hi_.setMin(limit);
  capacity_ = std::max<size_t>(64, count);
  inner_.reset();  // the old broadphase goes before the new one takes the pair cache
  // Sweep-and-prune finds the pairs; the tree it keeps beside it (its ray accelerator) answers
  // rays and box queries.
  auto sweep = std::make_unique<Sweep>(lo_, hi_, static_cast<unsigned>(capacity_ + 1), &pairs_, false);
  fitted_ = true;
  ++fits_;
  const std::vector<btBroadphaseProxy*> added = sweep->AddAll(moved, dispatcher);
  inner_ = std::move(sweep);
  for (size_t i = 0; i < added.size(); ++i) {
    moved[i].object->setBroadphaseHandle(added[i]);
    slot_[added[i]] = i;
  }
  proxies_ = added;

  // The pairs found again take back their contacts, so a refit loses no contact and no
  // warm start. The old pairs' sides were ordered as the new ones are (by id, and the
  // objects went in in id order); a pair found the other way round, or not at all, starts afresh.
  for (int i = 0; i < pairs_.getNumOverlappingPairs(); ++i) {
    btBroadphasePair& pair = pairs_.getOverlappingPairArray()[i];
    auto it = kept.find({pair.m_pProxy0->m_clientObject, pair.m_pProxy1->m_clientObject});
    if (it == kept.end()) continue;
    pair.m_algorithm = it->second;
    kept.erase(it);
  }
  for (auto& [objects, algorithm] : kept) {
    algorithm->~btCollisionAlgorithm();
    dispatcher->freeCollisionAlgorithm(algorithm);
  }
}

}  // namespace eng
