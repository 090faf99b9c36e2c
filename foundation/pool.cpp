#include "foundation/pool.h"

#include "engine/core/log.h"
#include "engine/core/short_text.h"
#include "engine/resources/registry.h"
#include "engine/resources/template.h"

namespace mf {

MF_REGISTER_COMPONENT(GPoolResID);

namespace {
// A parent that is queued for destruction counts as gone.
bool IsGone(eng::Transform* t) { return !t || t->gameObject()->destroying(); }
}  // namespace

// ---- GPool ----

eng::GameObject* GPool::_Dequeue() {
  while (!m_queueFree.empty()) {
    eng::Ref<eng::GameObject> front = m_queueFree.front();
    m_queueFree.pop_front();
    if (front && !front->destroying()) return front.get();
  }
  return nullptr;
}

eng::GameObject* GPool::Create(const std::string& strResID) {
  eng::GameObject* go = eng::Templates::Instantiate(strResID, nullptr);
  if (!go) {
    // A broken template has logged its own line; a missing one is named here, once.
    if (!m_reportedMissing && !eng::Templates::Exists(strResID))
      eng::log::Error("pool: template \"{0}\" not found", eng::ShortText(strResID));
    m_reportedMissing = true;
    return nullptr;
  }
  go->AddComponent<GPoolResID>()->SetId(strResID);
  return go;
}

eng::GameObject* GPool::Add(const std::string& strResID, eng::Transform* tmParent, bool show) {
  eng::GameObject* go = _Dequeue();
  if (!go) {
    go = Create(strResID);
    if (!go) return nullptr;
    // An empty queue grows in steps of 10.
    GPoolManager::Inst()->PreLoad_noCoroutine(strResID, 10, nullptr);
  }
  go->transform().SetParent(tmParent, true);
  go->SetActive(show);
  return go;
}

bool GPool::PreLoad(const std::string& strResID, eng::Transform* tmParent) {
  eng::GameObject* go = Create(strResID);
  if (!go) return false;
  go->transform().SetParent(tmParent, true);
  go->SetActive(false);
  m_queueFree.emplace_back(go);
  return true;
}

void GPool::Delete(eng::GameObject* go, eng::Transform* tmParent) {
  go->transform().SetParent(tmParent, true);
  go->SetActive(false);
  // A second give-back of the same object queues it a second time; the HUD's restart does
  // that with an end-of-level screen, and the extra entry only hands the same screen out later.
  m_queueFree.emplace_back(go);
}

void GPool::Destroy() {
  while (!m_queueFree.empty()) {
    eng::Ref<eng::GameObject> front = m_queueFree.front();
    m_queueFree.pop_front();
    if (front) eng::Destroy(front.get());
  }
}

// ---- GPoolManager ----

GPool* GPoolManager::FindPool(const std::string& strResID) {
  auto it = m_hashPool.find(strResID);
  return it == m_hashPool.end() ? nullptr : it->second.get();
}

GPool& GPoolManager::GetPool(const std::string& strResID) {
  std::unique_ptr<GPool>& pool = m_hashPool[strResID];
  if (!pool) pool = std::make_unique<GPool>();
  return *pool;
}

eng::Transform* GPoolManager::ParkingParent(eng::GameObject* parent) {
  return parent && !parent->destroying() ? &parent->transform() : &transform();
}

eng::GameObject* GPoolManager::Add(const std::string& strResID, eng::Transform* tmParent, bool show) {
  return GetPool(strResID).Add(strResID, tmParent, show);
}

void GPoolManager::PreLoad(const std::string& strResID, int nCount, eng::Transform* parent) {
  GPool& pool = GetPool(strResID);
  StartRoutine(OnPreLoad(&pool, strResID, nCount, parent ? parent->gameObject() : nullptr));
}

void GPoolManager::PreLoad_noCoroutine(const std::string& strResID, int nCount, eng::Transform* parent) {
  OnPreLoad2(GetPool(strResID), strResID, nCount, parent ? parent->gameObject() : nullptr);
}

eng::Routine GPoolManager::OnPreLoad(GPool* pool, std::string strResID, int nCount, eng::Ref<eng::GameObject> parent) {
  eng::Transform* tmParent = ParkingParent(parent.get());
  eng::Ref<eng::GameObject> parking(tmParent->gameObject());
  for (int i = 0; i < nCount; ++i) {
    // The parking parent may be destroyed between frames; park under the manager then.
    if (!parking || parking->destroying()) tmParent = &transform();
    if (!pool->PreLoad(strResID, tmParent)) co_return;  // a missing template stops the preload
    co_await eng::NextFrame();
  }
}

void GPoolManager::OnPreLoad2(GPool& pool, const std::string& strResID, int nCount, eng::GameObject* parent) {
  eng::Transform* tmParent = ParkingParent(parent);
  for (int i = 0; i < nCount; ++i)
    if (!pool.PreLoad(strResID, tmParent)) return;
}

void GPoolManager::Delete(eng::GameObject* go, eng::Transform* parent) {
  if (!go) {
    eng::log::Error("pool: Delete called without an object");
    return;
  }
  if (IsGone(parent)) parent = &transform();
  GPoolResID* resId = go->GetComponent<GPoolResID>();
  if (!resId) {
    eng::log::Error("pool: \"{0}\" was not created by the pool (no GPoolResID); it is left as it is",
                    eng::ShortText(go->name()));
    return;
  }
  if (GPool* pool = FindPool(resId->id())) pool->Delete(go, parent);
}

}  // namespace mf
