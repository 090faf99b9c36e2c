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

btVector3 NormalOnB(const btVector3& diff, btScalar len) { return len > SIMD_EPSILON ? diff / len : btVector3(1, 0, 0); }
btVector3 OnB(const btCollisionObjectWrapper* b, btScalar rb, const btVector3& diff, btScalar len) {
  return b->getWorldTransform().getOrigin() + rb * NormalOnB(diff, len);
}

// What a contact carries from one step to the next.
struct Impulses {
  btScalar normal = 0, lateral1 = 0, lateral2 = 0;
  int lifeTime = 0;
  static Impulses Of(const btManifoldPoint& p) {
    return {p.m_appliedImpulse, p.m_appliedImpulseLateral1, p.m_appliedImpulseLateral2, p.m_lifeTime};
  }
  void To(btManifoldPoint& p) const {
    p.m_appliedImpulse = normal;
    p.m_appliedImpulseLateral1 = lateral1;
    p.m_appliedImpulseLateral2 = lateral2;
    p.m_lifeTime = lifeTime + 1;
  }
};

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
    const bool near = gap <= manifold_->getContactBreakingThreshold() + out->m_closestPointDistanceThreshold;
    if (!ownManifold_) {
      // A compound's shared manifold: its points are matched and refreshed by the compound.
      if (near) out->addContactPoint(NormalOnB(diff, len), OnB(b, rb, diff, len), gap);
      return;
    }
    // Two spheres touch at one point. The manifold holds just that one, moved to where the
    // balls touch now and keeping the impulses of the last step, so the solver starts warm
    // and has one row per pair (a rolling ball would otherwise leave a trail of old points).
    Impulses kept;
    const bool had = manifold_->getNumContacts() > 0;
    if (had) kept = Impulses::Of(manifold_->getContactPoint(0));
    manifold_->clearManifold();
    if (!near) return;
    out->addContactPoint(NormalOnB(diff, len), OnB(b, rb, diff, len), gap);
    if (had && manifold_->getNumContacts() > 0) kept.To(manifold_->getContactPoint(0));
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
