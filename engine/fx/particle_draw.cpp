// What the renderer draws of the particle systems: a plain copy of each live particle's
// square per frame.
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/fx/particle_system.h"
#include "engine/render/render_system.h"

namespace eng {
namespace {

void AddParticles(RenderFrame& f) {
  for (ParticleSystem* p : Engine::Get().FindObjectsOfType<ParticleSystem>()) {
    if (!p->enabled() || p->particles().empty()) continue;
    const ParticleSystemRenderer* pr = p->gameObject().GetComponent<ParticleSystemRenderer>();
    ParticleDraw d;
    d.sprites.reserve(p->particles().size());
    for (const Particle& pt : p->particles()) d.sprites.push_back({pt.position, pt.size, pt.color});
    d.material = pr ? pr->material() : nullptr;
    d.viewDepth = f.DepthOf(p->transform().position());
    f.particles.push_back(std::move(d));
  }
}

const bool g_drawn = (RenderSystem::AddDrawSource(&AddParticles), true);

}  // namespace
}  // namespace eng
