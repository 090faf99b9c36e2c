// The broadphase of the world: sweep-and-prune over the level's bounds.
//
// Sweep-and-prune needs the box it works in before it takes its first object, and the
// level's walls are only known once the scene has built them. So the world starts on a
// dynamic tree, and the first time Bullet asks for the overlapping pairs the objects move
// over to a sweep fitted around them (with room to spare). An object leaving that box, or
// more objects than the sweep has room for, moves them to a new, larger sweep; a level thus
// refits a handful of times at most. A move takes all the objects at once (sorted edges and
// one sweep for the pairs, not one insert each), and the pairs found again keep their
// contacts. One pair cache outlives the moves, so the pair filter set on it stays.
#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

struct btDbvtBroadphase;

namespace eng {

class LevelBroadphase : public btBroadphaseInterface {
 public:
  LevelBroadphase();
  ~LevelBroadphase() override;

  btBroadphaseProxy* createProxy(const btVector3& lo, const btVector3& hi, int shapeType, void* owner, int group,
                                 int mask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& lo, const btVector3& hi, btDispatcher* dispatcher) override;
  void getAabb(btBroadphaseProxy* proxy, btVector3& lo, btVector3& hi) const override;
  void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
               const btVector3& lo = btVector3(0, 0, 0), const btVector3& hi = btVector3(0, 0, 0)) override;
  void aabbTest(const btVector3& lo, const btVector3& hi, btBroadphaseAabbCallback& callback) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
  const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
  void getBroadphaseAabb(btVector3& lo, btVector3& hi) const override;
  void resetPool(btDispatcher* dispatcher) override;
  void printStats() override {}

  // For tests and benchmarks: whether the sweep is in use, its box and how often it was fitted.
  bool fitted() const { return fitted_; }
  int fits() const { return fits_; }
  void sweepBounds(btVector3& lo, btVector3& hi) const { lo = lo_, hi = hi_; }

 private:
  class Sweep;
  bool Inside(const btVector3& lo, const btVector3& hi) const;
  // Moves every object to a new sweep around all of them, with room for `count` objects.
  void Refit(btDispatcher* dispatcher, size_t count);

  btHashedOverlappingPairCache pairs_;
  std::unique_ptr<btBroadphaseInterface> inner_;
  std::vector<btBroadphaseProxy*> proxies_;
  std::unordered_map<btBroadphaseProxy*, size_t> slot_;
  bool fitted_ = false;
  bool outside_ = false;  // an object left the sweep's box
  size_t capacity_ = 0;
  int fits_ = 0;
  btVector3 lo_{0, 0, 0}, hi_{0, 0, 0};
};

}  // namespace eng
