// Sphere against sphere, worked out exactly: one contact on the line between the centres.
//
// Bullet's own sphere pair algorithm clears its contact every step, so the solver starts each
// step cold (piles keep jittering) and a pair that stays in touch can look like a fresh touch.
// The general convex algorithm keeps its contacts but runs GJK for what is a subtraction.
// This one keeps a persistent manifold, as the convex algorithm does: each step's contact is
// matched with the points already held (keeping their impulses), and points stay until the
// balls roll or drift away from them, so a resting pile holds still and settles sooner.
// Contacts are reported up to the manifold's breaking distance, as the convex algorithm does.
#pragma once

struct btCollisionAlgorithmCreateFunc;

namespace eng {

// The create function to register for (SPHERE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE).
btCollisionAlgorithmCreateFunc* SpherePairCreateFunc();

}  // namespace eng
