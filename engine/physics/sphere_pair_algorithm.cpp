#include "engine/physics/sphere_pair_algorithm.h"

#include <new>

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace eng {
namespace {

class SpherePairAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  // `shared` is the manifold of a compound the pair belongs to, else nullptr.
  SpherePairAlgorithm(btPersistentManifold* shared, const btCollisionAlgorithmConstructionInfo& ci,
                      const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
      : btActivatingCollisionAlgorithm(ci, a, b), manifold_(shared) {}

  ~SpherePairAlgorithm() override {
    if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b, const btDispatcherInfo&,
                        btManifoldResult* out) override {
    const btScalar ra = static_cast<const btSphereShape*>(a->getCollisionShape())->getRadius();
    const btScalar rb = static_cast<const btSphereShape*>(b->getCollisionShape())->getRadius();
    // The wrappers' transforms, not the objects': a sphere may be a child of a compound.
    const btVector3 diff = a->getWorldTransform().getOrigin() - b->getWorldTransform().getOrigin();
    const btScalar len = diff.length();
    const btScalar gap = len - (ra + rb);
    if (!manifold_) {
      // The manifold comes into being once the balls are within its breaking distance.
      const btCollisionObject* oa = a->getCollisionObject();
      const btCollisionObject* ob = b->getCollisionObject();
      const btScalar reach = btMin(oa->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
                                   ob->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold));
      if (gap > reach + out->m_closestPointDistanceThreshold) return;
      manifold_ = m_dispatcher->getNewManifold(oa, ob);
      ownManifold_ = true;
    }
    out->setPersistentManifold(manifold_);
    if (gap <= manifold_->getContactBreakingThreshold() + out->m_closestPointDistanceThreshold) {
      const btVector3 normalOnB = len > SIMD_EPSILON ? diff / len : btVector3(1, 0, 0);
      const btVector3 onB = b->getWorldTransform().getOrigin() + rb * normalOnB;
      // Matched against the points already held, so the contact keeps its warm-start impulse.
      out->addContactPoint(normalOnB, onB, gap);
    }
    // Points the balls have rolled or drifted away from go; a compound refreshes its own
    // shared manifold.
    if (ownManifold_) out->refreshContactPoints();
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1.0f;  // fast balls are caught by the world's swept-sphere pass
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
  }

 private:
  btPersistentManifold* manifold_ = nullptr;
  bool ownManifold_ = false;
};

struct CreateFunc : btCollisionAlgorithmCreateFunc {
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* a,
                                                 const btCollisionObjectWrapper* b) override {
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SpherePairAlgorithm));
    return new (mem) SpherePairAlgorithm(ci.m_manifold, ci, a, b);
  }
};

}  // namespace

btCollisionAlgorithmCreateFunc* SpherePairCreateFunc() {
  static CreateFunc func;
  return &func;
}

}  // namespace eng
