/*
 * Makes the marker's public fields settable from level templates by name; no behaviour is added
 * here.
 */
#include "pieces/debug_gizmo.h"

#include "engine/resources/registry.h"

using mf::debugGizmo;

// Each string is the key a template uses, so changing one cuts off templates that already carry
// it, while the member behind it can be renamed freely. The private direction is not listed, so a
// template cannot set it.
MF_REGISTER_COMPONENT(debugGizmo, eng::Field("isview", &debugGizmo::isview), eng::Field("radius", &debugGizmo::radius),
                      eng::Field("rotate", &debugGizmo::rotate), eng::Field("isSphere", &debugGizmo::isSphere),
                      eng::Field("gizmoColor", &debugGizmo::gizmoColor), eng::Field("isSquare", &debugGizmo::isSquare),
                      eng::Field("fSquareSizeX", &debugGizmo::fSquareSizeX),
                      eng::Field("fSquareSizeY", &debugGizmo::fSquareSizeY),
                      eng::Field("fSquareSizeZ", &debugGizmo::fSquareSizeZ),
                      eng::Field("sphereColor", &debugGizmo::sphereColor),
                      eng::Field("showMesh", &debugGizmo::showMesh), eng::Field("meshPos", &debugGizmo::meshPos),
                      eng::Field("meshScale", &debugGizmo::meshScale), eng::Field("meshColor", &debugGizmo::meshColor));
