/*
 * Registers Stick with its one template field, isUpsideDown.
 */
#include "pieces/stick.h"

#include "engine/resources/registry.h"

using mf::Stick;

MF_REGISTER_COMPONENT(Stick, eng::Field("isUpsideDown", &Stick::isUpsideDown));
