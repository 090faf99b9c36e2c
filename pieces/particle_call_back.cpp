#include "pieces/particle_call_back.h"

#include "engine/fx/particle_system.h"
#include "engine/resources/registry.h"
#include "foundation/pool.h"

namespace mf {

void ParticleCallBack::Start() {
  if (auto* ps = gameObject().GetComponent<eng::ParticleSystem>())
    ps->stopAction = eng::ParticleSystem::EStopAction::Callback;
}

void ParticleCallBack::OnParticleSystemStopped() {
  // The effect's root is the parent of the particle system; it goes back to its queue.
  eng::Transform* parent = transform().parent();
  if (!parent) return;
  GPoolManager::Inst()->Delete(parent->gameObject(), nullptr);
}

}  // namespace mf

using mf::ParticleCallBack;

MF_REGISTER_COMPONENT(ParticleCallBack);
