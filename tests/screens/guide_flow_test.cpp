// The first-time guide on the real game, headless: a fresh store's level 1 shows the hand
// dragging its pin and the caption under the HUD, a press that pulls nothing leaves it, the
// first pull takes it away and records it, and neither a restart nor the next run of the game
// shows it again. A level without a guide in its design notes shows none, and a guide entry
// that cannot be used is named in one error line while the level plays on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/autoplay.h"
#include "app/autoplay_then.h"
#include "data/user_manager.h"
#include "engine/input/scripted_pointer.h"
#include "engine/render/camera.h"
#include "engine/store/store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/pin.h"
#include "screens/hud_level.h"
#include "screens/ui_guide.h"
#include "tests/game/in_game_fixture.h"

namespace mf::test {
namespace {

class GuideFlow : public InGameTest {
 protected:
  // Level `n` in play, its balls still settling, nothing pulled.
  void Start(int n) {
    AutoplayRequest req;
    req.level = n;
    req.timeLimit = 1.0f;
    AutoplayResult r = PlayLevel(req);
    ASSERT_TRUE(r.ran) << r.error;
  }
  // Closes the game and opens it again on the same store, as a player's next run.
  void NextRun() {
    eng::Engine::Reset();
    eng::Store::Close();
    ASSERT_TRUE(eng::Store::Open(dataDir));
    InstallUiScreens();
  }
  static Pin* FirstPin() {
    Level* lv = GameManager::Inst()->level();
    if (!lv) return nullptr;
    auto pins = lv->gameObject().GetComponentsInChildren<Pin>(false);
    return pins.empty() ? nullptr : pins.front();
  }
  // Presses the first pin where a player grabs it and drags `distance` along its pull (0: a
  // press and a release on the spot).
  void DragFirstPin(float distance) {
    Pin* pin = FirstPin();
    ASSERT_NE(pin, nullptr);
    glm::vec3 grab, dir;
    ASSERT_TRUE(PinPullPath(*pin, grab, dir));
    eng::ScriptedPointer pointer;
    pointer.Press(grab);
    if (distance > 0.0f)
      pointer.Move(grab + dir * distance, 12);
    else
      pointer.Hold(10);
    pointer.Release();
    pointer.Run(1.0f / 60.0f);
  }
  static bool Shown(const eng::Component* c) { return c && c->gameObject().activeInHierarchy(); }
  static glm::vec2 Anchor(eng::GameObject* go) {
    return go ? go->GetComponent<eng::ui::RectTransform>()->anchorMin : glm::vec2(-1.0f);
  }
};

TEST_F(GuideFlow, AFreshStoreShowsItOnLevelOneUntilTheFirstPullAndNeverOnTheSecondPlay) {
  Start(1);
  UIGuide* guide = UIGuide::Inst();
  ASSERT_TRUE(Shown(guide)) << "a new player is shown the drag";
  eng::GameObject* caption = guide->gameObject().FindChild("Safe/Caption/Text");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->GetComponent<eng::ui::Text>()->text, "Drag the pin!");
  // The caption sits under the HUD's buttons and coin panel.
  glm::vec4 captionRect, coinsRect;
  ASSERT_TRUE(eng::ui::System().ScreenRect(guide->gameObject().FindChild("Safe/Caption"), captionRect));
  ASSERT_TRUE(eng::ui::System().ScreenRect(HudLevel::Inst()->gameObject().FindChild("Coin Counter"), coinsRect));
  EXPECT_LT(captionRect.y + captionRect.w, coinsRect.y) << "below the coin panel";

  // The hand starts on the pin's stick and drags it the way the pin slides out, over and over.
  Pin* pin = FirstPin();
  ASSERT_NE(pin, nullptr);
  eng::Camera* cam = GameManager::Inst()->mainCam();
  const glm::vec3 pinView = cam->WorldToViewportPoint(pin->transform().position());
  const glm::vec3 pullView = cam->WorldToViewportPoint(pin->transform().position() + pin->transform().up());
  const glm::vec2 pull = glm::normalize(glm::vec2(pullView - pinView));
  eng::GameObject* hand = guide->gameObject().FindChild("Pointer");
  std::vector<glm::vec2> path;
  for (int i = 0; i < 150; ++i) {  // more than two loops
    path.push_back(Anchor(hand));
    Frames(1);
  }
  float least = 1e9f, most = -1e9f;
  for (const glm::vec2& p : path) {
    const float along = glm::dot(p - glm::vec2(pinView), pull);
    least = std::min(least, along);
    most = std::max(most, along);
    EXPECT_NEAR(glm::dot(p - glm::vec2(pinView), glm::vec2(-pull.y, pull.x)), 0.0f, 0.01f) << "on the pin's line";
  }
  EXPECT_LT(least, 0.0f) << "it grabs the stick behind the head";
  EXPECT_GT(most - least, 0.1f) << "and drags it well out";
  const glm::vec2 loopLater = path[static_cast<size_t>(UIGuide::kLoopSeconds * 60.0f)];
  EXPECT_NEAR(path.front().x, loopLater.x, 1e-3f) << "the drag loops";
  EXPECT_NEAR(path.front().y, loopLater.y, 1e-3f);
  EXPECT_FALSE(eng::Store::HasKey("usr_guidesDone"));

  // A press that pulls nothing is no pull: the guide stays.
  DragFirstPin(0.0f);
  Frames(2);
  ASSERT_TRUE(Shown(UIGuide::Inst()));
  EXPECT_FALSE(FirstPin()->isPull);

  // The first pull, through the hand (nothing of the guide takes the pointer).
  eng::Ref<UIGuide> ref = UIGuide::Inst();
  DragFirstPin(3.0f);
  ASSERT_TRUE(FirstPin()->isPull);
  Frames(1);
  EXPECT_FALSE(ref) << "the first pull takes the guide away";
  EXPECT_TRUE(UserManager::Inst()->GuideDone("pin"));
  EXPECT_EQ(eng::Store::GetString("usr_guidesDone"), "pin") << "written at once";

  // Played again in the same run (the HUD's restart), and in the next run of the game.
  ASSERT_TRUE(PlayThen({"restart"}).ok);
  Frames(2);
  ASSERT_NE(GameManager::Inst()->level(), nullptr);
  EXPECT_EQ(UIGuide::Inst(), nullptr);
  NextRun();
  Start(1);
  Frames(2);
  EXPECT_EQ(UIGuide::Inst(), nullptr) << "never shown again once done";
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(GuideFlow, ALevelBuiltAgainBeforeThePullShowsItAgainAndTheOldOneGoes) {
  Start(1);
  eng::Ref<UIGuide> first = UIGuide::Inst();
  ASSERT_TRUE(first);
  ASSERT_TRUE(PlayThen({"restart"}).ok);
  Frames(2);
  EXPECT_FALSE(first) << "the guide goes with its level";
  UIGuide* again = UIGuide::Inst();
  ASSERT_TRUE(Shown(again)) << "not done yet: the new level shows it";
  EXPECT_EQ(again->owner.get(), &GameManager::Inst()->level()->gameObject());
  EXPECT_EQ(eng::Engine::Get().FindObjectsOfType<UIGuide>().size(), 1u);
}

TEST_F(GuideFlow, ALevelWhoseDesignNamesNoGuideShowsNone) {
  Start(2);
  Frames(2);
  EXPECT_EQ(UIGuide::Inst(), nullptr);
  EXPECT_EQ(GameManager::Inst()->level()->guideKind(), "");
}

// The game's assets with level 1's guide entry replaced.
struct BadGuide {
  const char* name;
  const char* guide;  // the JSON value of level 1's "guide"
  const char* error;  // the error line
};
void PrintTo(const BadGuide& c, std::ostream* os) { *os << c.name; }

class GuideDesign : public GuideFlow, public ::testing::WithParamInterface<BadGuide> {
 protected:
  static void SetUpTestSuite() {
    assets_ = MakeTempDir("guide-assets");
    std::filesystem::copy(DefaultAssets(), assets_, std::filesystem::copy_options::recursive);
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    std::filesystem::remove_all(assets_, ec);
  }
  static inline std::string assets_;
};

TEST_P(GuideDesign, AnUnusableEntryIsNamedInOneLineAndTheLevelPlaysWithoutAGuide) {
  const BadGuide& c = GetParam();
  std::ofstream(std::filesystem::path(assets_) / "Resources/Prefabs/Level/Design.json")
      << R"({ "1": { "idea": "", "solution": "1", "guide": )" << c.guide << " } }\n";
  eng::Resources::SetAssetsDir(assets_);
  eng::Resources::ClearCache();
  Start(1);
  Frames(2);
  EXPECT_EQ(UIGuide::Inst(), nullptr);
  ASSERT_NE(FirstPin(), nullptr) << "the level plays on";
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors.front(), c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, GuideDesign,
    ::testing::Values(BadGuide{"not_an_object", R"("pin")",
                               "Prefabs/Level/Design.json: level 1 guide is not an object of kind, pin and caption"},
                      BadGuide{"no_kind", R"({ "pin": 1, "caption": "Drag the pin!" })",
                               "Prefabs/Level/Design.json: level 1 guide kind is not a name of a kind of piece"},
                      BadGuide{"pin_zero", R"({ "kind": "pin", "pin": 0, "caption": "Drag the pin!" })",
                               "Prefabs/Level/Design.json: level 1 guide pin is not a pin number from 1"},
                      BadGuide{"pin_beyond_the_level", R"({ "kind": "pin", "pin": 3, "caption": "Drag the pin!" })",
                               "Prefabs/Level/Design.json: level 1 guide pin 3 is not a pin of the level (it has 1)"},
                      BadGuide{"caption_not_text", R"({ "kind": "pin", "pin": 1, "caption": 7 })",
                               "Prefabs/Level/Design.json: level 1 guide caption is not a text"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mf::test
