/*
 * Turns a level number into a running level and takes it down again. OnCreate and OnRemake choose
 * a template number and hand it to Build; the number is kept in the game manager's curLv, which
 * the remake and the guide lookup read back. Start then turns the template's Bowls entries into
 * live bowls before the colours, hint panel and guide follow. The guide on show is tracked by
 * guideKind_, set in OnShowGuide and emptied by the first pull.
 */
#include "game/level.h"

#include "data/game_screens.h"
#include "data/user_manager.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/registry.h"
#include "engine/resources/template.h"
#include "foundation/pell_config.h"
#include "foundation/pool.h"
#include "foundation/saturating.h"
#include "game/game_manager.h"
#include "game/level_guide.h"
#include "pieces/ball.h"
#include "pieces/bowl.h"
#include "pieces/pin.h"
#include "services/analytics.h"

namespace mf {

namespace {

// Gives null both when the template cannot be instantiated and when its root has no Level, so
// OnCreate and OnRemake can give null as well.
Level* Build(int templateNumber) {
  std::string path = eng::Format("Prefabs/Level/Level {0}", templateNumber);
  eng::GameObject* go = eng::Templates::Instantiate(path, nullptr);
  if (!go) {
    // A broken template has said why in its own line; only a missing one is named here.
    if (!eng::Templates::Exists(path)) eng::log::Error("level template \"{0}\" could not be built: not found", path);
    return nullptr;
  }
  Level* lv = go->GetComponent<Level>();
  if (!lv) eng::log::Error("{0}.json: /components: the root has no Level component", path);
  return lv;
}

int g_designTemplate = 0;

}  // namespace

void Level::SetDesignTemplate(int n) { g_designTemplate = n; }

bool Level::TryDesignTemplate(int n) {
  // Numbers up to MAX_STAGE are refused because OnCreate already plays their own templates.
  if (n <= PellConfig::MAX_STAGE || !eng::Templates::Exists(eng::Format("Prefabs/Level/Level {0}", n))) return false;
  SetDesignTemplate(n);
  return true;
}

Level* Level::OnCreate() {
  int n = UserManager::Inst()->Level();
  // Sent before the random draw below, so the event carries the player's level number and not the
  // template's.
  FirebaseManager::Inst()->OnSendEvent("LevelStart", "start_level_", eng::Format("{0}", n), false);
  GameManager* gm = GameManager::Inst();
  if (n > PellConfig::MAX_STAGE && n != g_designTemplate) {
    // Beyond the last template a random one plays, never the one played just before.
    do {
      // The integer Range leaves out its upper bound, hence the + 1. MAX_STAGE must be at least 2:
      // with a single template the draw could equal curLv forever.
      n = eng::Random::Range(1, PellConfig::MAX_STAGE + 1);
    } while (n == gm->curLv);
  }
  gm->curLv = n;
  return Build(n);
}

Level* Level::OnRemake() {
  // Taken from curLv, not from the player's level, so restarting a randomly drawn level builds the
  // same template again.
  int n = GameManager::Inst()->curLv;
  FirebaseManager::Inst()->OnSendEvent("Custom", "reStart_level_", eng::Format("{0}", n), false);
  return Build(n);
}

void Level::Start() {
  for (const stBowl& entry : Bowls) {
    Bowl* bowl = Bowl::OnCreate();
    if (!bowl) continue;
    if (eng::GameObject* marker = entry.tmBowl.get()) bowl->transform().SetPosition(marker->transform().position());
    bowl->targetCnt = entry.missionCnt;
    // Entries needing 10, 20 and 0 balls raise clearCoin by 30; a bowl that could not be made adds
    // nothing.
    clearCoin = SaturatingAdd(clearCoin, entry.missionCnt);
    bowlList.emplace_back(bowl);
  }
  OnSetBg();
  if (GameManager::Inst()->LvFailedCnt >= PellConfig::HintShow) GameScreens::Get().OpenHint();
  OnShowGuide();
}

void Level::OnShowGuide() {
  const std::optional<LevelGuide> guide = LevelGuide::For(GameManager::Inst()->curLv);
  if (!guide || UserManager::Inst()->GuideDone(guide->kind)) return;
  const std::vector<Pin*> pins = gameObject().GetComponentsInChildren<Pin>();
  // LevelGuide::For has already refused numbers below 1, so only the upper end needs a check
  // before the index pin - 1.
  if (guide->pin > static_cast<int>(pins.size())) {
    eng::log::Error("Prefabs/Level/Design.json: level {0} guide pin {1} is not a pin of the level (it has {2})",
                    GameManager::Inst()->curLv, guide->pin, pins.size());
    return;
  }
  // The hand grabs the stick just short of its head and drags it the way it slides out.
  const eng::Transform& pin = pins[guide->pin - 1]->transform();
  const glm::vec3 along = pin.up();
  const glm::vec3 from = pin.position() - along * PellConfig::GuideGrabBack;
  guideKind_ = guide->kind;
  GameScreens::Get().ShowGuide(&gameObject(), guide->caption, from, from + along * PellConfig::GuideDrag);
}

void Level::OnPinPulled() {
  if (guideKind_.empty()) return;
  // Must come before the clear, which empties the very string passed here.
  UserManager::Inst()->OnGuideDone(guideKind_);
  guideKind_.clear();
  GameScreens::Get().CloseGuide();
}

void Level::OnSetBg() {
  for (const char* child : {"Bg", "Floor"}) {
    eng::GameObject* node = gameObject().FindChild(child);
    eng::MeshRenderer* r = node ? node->GetComponent<eng::MeshRenderer>() : nullptr;
    if (r) r->SetColor(bgColor);
  }
}

void Level::OnDelete() {
  // Balls go back to the pool so they outlive the level; everything else is destroyed.
  for (Ball* ball : gameObject().GetComponentsInChildren<Ball>())
    GPoolManager::Inst()->Delete(&ball->gameObject(), nullptr);
  eng::Destroy(&gameObject());
}

}  // namespace mf

template <>
struct eng::StructFields<mf::Level::stBowl> {
  static std::vector<Member<mf::Level::stBowl>> Fields() {
    return {Field("tmBowl", &mf::Level::stBowl::tmBowl), Field("missionCnt", &mf::Level::stBowl::missionCnt)};
  }
};

namespace mf {
namespace {
constexpr size_t kMaxBowls = 1000;  // each makes a bowl object with its physics: far above any level
}  // namespace
MF_REGISTER_COMPONENT(Level, eng::ListField("Bowls", &Level::Bowls, kMaxBowls), eng::Field("bgColor", &Level::bgColor));
}
