#include "engine/physics/level_broadphase.h"

#include <algorithm>

#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

namespace eng {

namespace {

// Past this size a refit buys nothing: the sweep clamps stragglers to its edge instead.
constexpr btScalar kLargest = 1e4f;

}  // namespace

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
  struct Moved {
    btCollisionObject* object;
    btVector3 lo, hi;
    int shapeType, group, mask;
  };
  std::vector<Moved> moved;
  moved.reserve(proxies_.size());
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  for (btBroadphaseProxy* p : proxies_) {
    Moved m{static_cast<btCollisionObject*>(p->m_clientObject),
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
  // Dropping the proxies drops their pairs, and the contacts with them; the next narrowphase
  // finds them again.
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
  inner_ = std::make_unique<bt32BitAxisSweep3>(lo_, hi_, static_cast<unsigned>(capacity_ + 1), &pairs_, false);
  fitted_ = true;
  ++fits_;
  for (const Moved& m : moved) {
    btBroadphaseProxy* p = inner_->createProxy(m.lo, m.hi, m.shapeType, m.object, m.group, m.mask, dispatcher);
    p->m_aabbMin = m.lo;
    p->m_aabbMax = m.hi;
    m.object->setBroadphaseHandle(p);
    slot_[p] = proxies_.size();
    proxies_.push_back(p);
  }
}

}  // namespace eng
