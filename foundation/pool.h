// The object pool: balls, effects and the two end-of-level screens are created from their
// templates once and then taken and given back instead of being created and destroyed in
// play. One queue of parked (inactive) objects per resource id; the id is the template's
// resource path ("Prefabs/Balls/Ball 3").
//
// The pool resets nothing but parent and active state: a reused object keeps its last
// placement and component state, so whoever takes one places and re-initialises it.
// Parked objects hang, inactive, under their parking parent (by default the manager's own
// node, which survives scene loads).
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "foundation/singleton.h"

namespace mf {

// Put by the pool on every object it creates, so a given-back object finds its queue again.
class GPoolResID : public eng::Component {
 public:
  const std::string& id() const { return m_id; }
  void SetId(const std::string& id) { m_id = id; }

 private:
  std::string m_id;
};

// One queue of parked objects of one resource id, oldest first.
class GPool {
 public:
  // Takes a parked object, or creates one (and parks 10 more) when none is left. Absent when
  // the template does not exist.
  eng::GameObject* Add(const std::string& strResID, eng::Transform* tmParent, bool show);
  // Creates one new object and parks it under tmParent; false when the template is missing.
  bool PreLoad(const std::string& strResID, eng::Transform* tmParent);
  // Parks a given-back object under tmParent at the back of the queue.
  void Delete(eng::GameObject* go, eng::Transform* tmParent);
  // Destroys every parked object.
  void Destroy();

  // Entries in the queue (an entry may refer to an object destroyed since).
  size_t queuedCount() const { return m_queueFree.size(); }

 private:
  eng::GameObject* _Dequeue();
  eng::GameObject* Create(const std::string& strResID);

  std::deque<eng::Ref<eng::GameObject>> m_queueFree;
  bool m_reportedMissing = false;  // the missing-template line is written once per pool
};

class GPoolManager : public GSingletonMono<GPoolManager> {
 public:
  eng::GameObject* Add(const std::string& strResID, eng::Transform* tmParent, bool show);
  // Parks nCount new objects, the first at once and then one per frame.
  void PreLoad(const std::string& strResID, int nCount, eng::Transform* parent);
  // Parks nCount new objects at once.
  void PreLoad_noCoroutine(const std::string& strResID, int nCount, eng::Transform* parent);
  // Gives go back to its pool, parked under parent (none or destroyed: the manager's node).
  void Delete(eng::GameObject* go, eng::Transform* parent);

  // The pool registered under strResID, or nullptr.
  GPool* FindPool(const std::string& strResID);

 private:
  GPool& GetPool(const std::string& strResID);
  eng::Transform* ParkingParent(eng::GameObject* parent);
  eng::Routine OnPreLoad(GPool* pool, std::string strResID, int nCount, eng::Ref<eng::GameObject> parent);
  void OnPreLoad2(GPool& pool, const std::string& strResID, int nCount, eng::GameObject* parent);

  // Pools are never removed, so a GPool* stays valid for the manager's life.
  std::map<std::string, std::unique_ptr<GPool>> m_hashPool;
};

}  // namespace mf
