// Sphere against sphere, worked out exactly: one contact on the line between the centres.
//
// Bullet's own sphere pair algorithm clears its contact every step, so the solver starts each
// step cold (piles keep jittering) and a pair that stays in touch can look like a fresh touch.
// The general convex algorithm keeps its contacts but runs GJK for what is a subtraction.
// This one keeps a persistent manifold (the contact keeps its impulse from step to step and
// is dropped only when the balls drift apart) and reports contacts up to the manifold's
// breaking distance, as the convex algorithm does.
#pragma once

class btCollisionAlgorithmCreateFunc;

namespace eng {

// The create function to register for (SPHERE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE).
btCollisionAlgorithmCreateFunc* SpherePairCreateFunc();

}  // namespace eng
