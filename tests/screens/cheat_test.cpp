// The testers' cheat panel in the real in-game scene: shown only by the developer settings,
// its show toggle, the level jump with good and bad numbers, the generator overrides (cut at
// 1.3, refused when they would break play, never on big-ball generators), restart and next,
// the skin counters written to the store at once, the mono-balls toggle and the colours.
#include <gtest/gtest.h>

#include <string>

#include "data/user_manager.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/scripted_pointer.h"
#include "engine/resources/resources.h"
#include "engine/sdk/ad_sdk.h"
#include "engine/store/store.h"
#include "engine/ui/ui_system.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/ball_gen.h"
#include "app/autoplay.h"
#include "screens/cheat.h"
#include "screens/ui_level_clear.h"
#include "screens/ui_level_fail.h"
#include "screens/ui_manager.h"
#include "screens/ui_screens.h"
#include "services/dev_setting.h"
#include "tests/game/in_game_fixture.h"
#include "tests/support/ui_tap.h"

namespace mf::test {
namespace {

// The real screens, plus stand-in end-of-level screens the panel must close.
class ScreensWithEndScreens : public UiScreens {
 public:
  eng::GameObject* FailScreen() override { return fail.get(); }
  eng::GameObject* ClearScreen() override { return clear.get(); }
  // These refs turn false once their object is destroyed, and that is how the tests see that the
  // panel closed a screen. The getters above then return null.
  eng::Ref<eng::GameObject> fail, clear;
};

class CheatTest : public InGameTest {
 protected:
  void SetUp() override {
    InGameTest::SetUp();
    GameScreens::Install(&screens);
    DevSettings::SetCheatsForced(true);
  }
  void TearDown() override {
    DevSettings::SetCheatsForced(false);
    InGameTest::TearDown();
  }
  Cheat* Panel() {
    eng::Transform* popup = UiManager::Inst()->tmPopup();
    // The search goes by node name and must find an inactive node too: the hidden-panel test
    // expects the panel to exist while it is not active. The result is null when the popup root,
    // the node or its component is missing.
    eng::GameObject* go = popup ? popup->gameObject()->FindChild("Cheat") : nullptr;
    return go ? go->GetComponent<Cheat>() : nullptr;
  }
  // The in-game scene at the stored level `n`, one frame on, and its cheat panel.
  Cheat* Play(int n) {
    // The level is stored before the scene loads, since the scene starts from the stored one. The
    // checks here are EXPECT because ASSERT needs a function returning void; callers therefore
    // have to test the returned pointer themselves.
    StoreLevel(n);
    EXPECT_TRUE(eng::Engine::Get().LoadScene("InGame"));
    Frames(1);
    Cheat* c = Panel();
    EXPECT_NE(c, nullptr);
    return c;
  }
  void OpenEndScreens() {
    // Bare objects are enough, because the tests look only at whether they still exist. The level
    // in play is not decided by this.
    screens.fail = eng::GameObject::Create("Level Fail");
    screens.clear = eng::GameObject::Create("Level Clear");
  }
  // A failed ASSERT in here leaves only this helper and the calling test runs on, so tests check
  // the effect of the tap as well.
  void Tap(eng::GameObject* go) { ASSERT_TRUE(TapCentre(go)) << go->name(); }
  GameManager* gm() { return GameManager::Inst(); }
  ScreensWithEndScreens screens;
};

TEST_F(CheatTest, ShownOnlyWhenTheDeveloperSettingsSaySoAndItsToggleOpensTheControls) {
  // Takes back the forcing done in SetUp, and does so before the scene is loaded.
  DevSettings::SetCheatsForced(false);
  Cheat* hidden = Play(1);
  ASSERT_NE(hidden, nullptr) << "the panel is part of every build";
  EXPECT_FALSE(hidden->gameObject().activeInHierarchy());

  // The first scene is dropped so that the second Play() builds a new panel under the changed
  // flag, instead of reusing the hidden one.
  eng::Engine::Reset();
  DevSettings::SetCheatsForced(true);
  Cheat* c = Play(1);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->gameObject().activeInHierarchy());
  ASSERT_NE(c->showToggle(), nullptr);
  ASSERT_NE(c->controls(), nullptr);
  EXPECT_FALSE(c->controls()->activeSelf()) << "the controls wait for the show toggle";
  Tap(&c->showToggle()->gameObject());
  EXPECT_TRUE(c->controls()->activeSelf());
  // A control works through the pointer: the mono-balls toggle reaches the game manager.
  Frames(1);
  Tap(&c->_toggleMonoBalls->gameObject());
  EXPECT_TRUE(gm()->isMonoBalls());
  Tap(&c->showToggle()->gameObject());
  EXPECT_FALSE(c->controls()->activeSelf());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// `folder` names a fixture under dev_settings that serves as the assets directory, `forced` stands
// for the --cheats flag, and `errorLines` is the exact number of error lines that reading the
// setting may log.
struct DeployCase {
  const char* folder;
  bool forced;
  bool shown;
  int errorLines;
};
// Found by GoogleTest through the parameter's namespace, so a failing case is printed by its
// folder and flag instead of as raw bytes.
void PrintTo(const DeployCase& c, std::ostream* os) { *os << c.folder << (c.forced ? " --cheats" : ""); }

// Has no engine fixture behind it, so the test sets the log sink and the assets directory itself
// and has to put both back.
class CheatDeployTest : public ::testing::TestWithParam<DeployCase> {};

TEST_P(CheatDeployTest, TheFlagOrTheDeploymentSwitchShowsThePanel) {
  std::vector<std::string> errors;
  eng::log::SetSink([&](eng::log::Level level, const std::string& line) {
    if (level == eng::log::Level::Error) errors.push_back(line);
  });
  eng::Resources::SetAssetsDir(Fixtures(std::string("dev_settings/") + GetParam().folder));
  eng::Resources::ClearCache();
  DevSettings::SetCheatsForced(GetParam().forced);
  EXPECT_EQ(DevSettings::CheatsShown(), GetParam().shown);
  // Everything global is restored before the first ASSERT, which may leave the test early. The
  // sink matters most: it holds a reference to the local `errors` and must not outlive it.
  DevSettings::SetCheatsForced(false);
  eng::Resources::SetAssetsDir(DefaultAssets());
  eng::Resources::ClearCache();
  eng::log::SetSink(nullptr);
  ASSERT_EQ(int(errors.size()), GetParam().errorLines);
  if (!errors.empty()) {
    EXPECT_NE(errors[0].find("Settings/deploy.json: field \"showCheats\""), std::string::npos) << errors[0];
  }
}

// The flag wins over a switch that is off. A bad value hides the panel and logs one error, while a
// missing setting hides it without a word.
INSTANTIATE_TEST_SUITE_P(Settings, CheatDeployTest,
                         ::testing::Values(DeployCase{"on", false, true, 0}, DeployCase{"off", false, false, 0},
                                           DeployCase{"off", true, true, 0}, DeployCase{"bad", false, false, 1},
                                           DeployCase{"missing", false, false, 0}));

// In the cases below `jumps` and `message` are opposites: a text either starts the level in
// silence or is refused with a reason.
struct GoCase {
  const char* text;
  bool jumps;
  bool message;
};
// Quoted, so that the blanks in " 7 " and the empty text can be seen in the test output.
void PrintTo(const GoCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from CheatTest.
class CheatGoTest : public CheatTest, public ::testing::WithParamInterface<GoCase> {};

TEST_P(CheatGoTest, TheLevelJumpClosesTheEndScreensAndBuildsOnlyAPositiveLevel) {
  Cheat* c = Play(3);
  ASSERT_NE(c, nullptr);
  // Held to tell a rebuilt level from a kept one: the ref turns false when the level object goes
  // and still equals the current level when nothing was rebuilt.
  eng::Ref<Level> before = gm()->level();
  OpenEndScreens();
  c->lvInput->text = GetParam().text;  // as typed into a field without a length limit
  c->OnGoLv();
  Frames(1);

  // Outside the branch on purpose: the end screens close for a refused text too, although the
  // level then stays as it was.
  EXPECT_FALSE(screens.fail) << "the fail screen stays";
  EXPECT_FALSE(screens.clear) << "the clear screen stays";
  if (GetParam().jumps) {
    EXPECT_FALSE(before) << "the old level stays";
    // The number is fixed at 7, so a case that jumps must hold a text that reads as 7. Play(3)
    // started elsewhere, so a jump that did nothing would fail here.
    EXPECT_EQ(UserManager::Inst()->Level(), 7);
    EXPECT_EQ(eng::Store::GetInt("usr_level"), 7);
    EXPECT_EQ(gm()->curLv, 7);
    ASSERT_NE(gm()->level(), nullptr);
    EXPECT_EQ(gm()->level()->gameObject().name(), "Level 7");
  } else {
    EXPECT_TRUE(before) << "the level went";
    EXPECT_EQ(gm()->level(), before.get());
    EXPECT_EQ(UserManager::Inst()->Level(), 3);
    EXPECT_EQ(gm()->curLv, 3);
  }
  EXPECT_EQ(!c->message().empty(), GetParam().message) << c->message();
  if (GetParam().message) {
    EXPECT_NE(c->message().find(GetParam().text), std::string::npos) << c->message();
    EXPECT_NE(c->message().find("level: "), std::string::npos) << "the field is named: " << c->message();
    EXPECT_NE(c->message().find("1 or more"), std::string::npos) << "its bounds are given: " << c->message();
    EXPECT_EQ(c->txtMessage->text, c->message());
  } else {
    // For " 7 " this also shows that the field is rewritten: the blanks typed around the number
    // are gone after the jump.
    EXPECT_EQ(c->lvInput->text, "7") << "the field shows the level now played";
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// "0" and "-4" break the lower bound, "7x" shows that a number followed by other characters is not
// read as 7, and "99999999999" is more than a 32-bit int can hold.
INSTANTIATE_TEST_SUITE_P(Texts, CheatGoTest,
                         ::testing::Values(GoCase{"7", true, false}, GoCase{" 7 ", true, false},
                                           GoCase{"0", false, true}, GoCase{"-4", false, true},
                                           GoCase{"abc", false, true}, GoCase{"", false, true},
                                           GoCase{"7x", false, true}, GoCase{"99999999999", false, true}));

TEST_F(CheatTest, TheGeneratorOverrideIsCutAt1_3AndReachesOnlyGeneratorsThatAreNotBig) {
  Cheat* c = Play(16);  // one big-ball generator and one ordinary one
  ASSERT_NE(c, nullptr);
  c->_toggleGmMode->SetIsOn(true);
  // With `_rndSize` on, gmIsSameSize becomes true, and ordinary generators then get isRandomSize
  // false. The sense of the toggle is thus the reverse of the generator's field.
  c->_rndSize->SetIsOn(true);
  c->input_ballSize->SetText("2.5");
  c->input_ballCount->SetText("12");
  eng::Ref<Level> before = gm()->level();
  c->OnSetGM();

  // The override is in the game manager as soon as OnSetGM returns. Only the old level's end and
  // the new generators are looked at a frame later.
  EXPECT_TRUE(gm()->gmMode);
  EXPECT_FLOAT_EQ(gm()->gmBallSize, 1.3f);
  EXPECT_EQ(gm()->gmBallCount, 12);
  EXPECT_TRUE(gm()->gmIsSameSize);
  Frames(1);
  EXPECT_FALSE(before) << "OnSetGM restarts the level";
  ASSERT_NE(gm()->level(), nullptr);
  EXPECT_EQ(gm()->curLv, 16);
  int big = 0, plain = 0;
  // The argument true takes in inactive generators as well, so none escapes the counts below.
  for (BallGen* g : gm()->level()->gameObject().GetComponentsInChildren<BallGen>(true)) {
    if (g->isBigBallGen) {
      ++big;
      EXPECT_FLOAT_EQ(g->maxRadius, 1.6f);  // the template's own values
      EXPECT_EQ(g->genQty, 1);
      EXPECT_FALSE(g->isRandomSize);
    } else {
      ++plain;
      EXPECT_FLOAT_EQ(g->maxRadius, 1.3f);
      EXPECT_EQ(g->genQty, 12);
      EXPECT_FALSE(g->isRandomSize) << "same size on";
    }
  }
  // The counts keep the loop honest: without them a level lacking one of the two kinds would pass
  // with that branch never run.
  EXPECT_EQ(big, 1);
  EXPECT_EQ(plain, 1);
  // The big-ball generator keeps its 1 ball and the ordinary one takes the override's 12, which
  // makes 13. Were the override to reach both, the sum would be 24.
  EXPECT_EQ(gm()->AllBallCnt, 13);
}

// `size` and `count` are typed into the two fields, and `says` is the part of the message that
// tells which rule was broken.
struct RefusedCase {
  const char* size;
  const char* count;
  const char* says;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << '"' << c.size << "\" \"" << c.count << '"'; }

class CheatRefusedGmTest : public CheatTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(CheatRefusedGmTest, ABadOverrideStopsAtItsFieldKeepsTheModeAndSaysWhy) {
  Cheat* c = Play(2);
  ASSERT_NE(c, nullptr);
  c->_toggleGmMode->SetIsOn(true);
  c->input_ballSize->SetText(GetParam().size);
  c->input_ballCount->SetText(GetParam().count);
  eng::Ref<Level> before = gm()->level();
  c->OnSetGM();
  Frames(1);

  EXPECT_TRUE(gm()->gmMode) << "the step before the bad field stays done";
  // The size stays 0 even in the cases where "0.5" is fine and only the count is bad. A size is
  // therefore not kept on its own: both fields must pass before either value is set.
  EXPECT_FLOAT_EQ(gm()->gmBallSize, 0.0f);
  EXPECT_EQ(gm()->gmBallCount, 0);
  EXPECT_TRUE(before) << "no restart after a refused override";
  EXPECT_NE(c->message().find(GetParam().says), std::string::npos) << c->message();
  EXPECT_EQ(c->message().find('\n'), std::string::npos);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The size cases fail at the first field, with a good count beside them; the count cases carry a
// good size so that the second field is reached. "nan" is tried because common number parsers
// accept it as a float. 0 and 501 lie just outside the range 1 to 500.
INSTANTIATE_TEST_SUITE_P(Fields, CheatRefusedGmTest,
                         ::testing::Values(RefusedCase{"big", "10", "not a number"}, RefusedCase{"0", "10", "above 0"},
                                           RefusedCase{"-0.5", "10", "above 0"},
                                           RefusedCase{"nan", "10", "not a number"},
                                           RefusedCase{"0.5", "ten", "not a whole number"},
                                           RefusedCase{"0.5", "0", "1 to 500"}, RefusedCase{"0.5", "501", "1 to 500"},
                                           RefusedCase{"0.5", "-3", "1 to 500"}));

TEST_F(CheatTest, NextWithResetRebuildsTheLevelAndWithoutItAdvances) {
  Cheat* c = Play(4);
  ASSERT_NE(c, nullptr);
  OpenEndScreens();
  // Each of the two calls needs its own ref: a level rebuilt under the same number can be told
  // from the old one only by the old object's end.
  eng::Ref<Level> first = gm()->level();
  c->OnNext(true);
  Frames(1);
  EXPECT_FALSE(first);
  EXPECT_FALSE(screens.fail);
  EXPECT_FALSE(screens.clear);
  ASSERT_NE(gm()->level(), nullptr);
  EXPECT_EQ(gm()->curLv, 4);
  EXPECT_EQ(UserManager::Inst()->Level(), 4);

  eng::Ref<Level> second = gm()->level();
  // Without the reset, level 4 becomes 5 in the game manager, in the player's data and in the
  // store alike.
  c->OnNext(false);
  Frames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(gm()->curLv, 5);
  EXPECT_EQ(UserManager::Inst()->Level(), 5);
  EXPECT_EQ(eng::Store::GetInt("usr_level"), 5);
}

TEST_F(CheatTest, TheSkinCountersAreWrittenToTheStoreAtOnce) {
  Cheat* c = Play(1);
  ASSERT_NE(c, nullptr);
  c->ballCntInput->SetText("4");
  c->OnBallCntSet();
  c->stickCntInput->SetText("6");
  c->OnStcikCntSet();
  EXPECT_EQ(UserManager::Inst()->MyBallCnt(), 4);
  EXPECT_EQ(UserManager::Inst()->MyStickCnt(), 6);
  // Read from the store and not only from UserManager, since a value held in memory alone would
  // satisfy the two checks above.
  EXPECT_EQ(eng::Store::GetInt("usr_myBallCnt"), 4);
  EXPECT_EQ(eng::Store::GetInt("usr_myStickCnt"), 6);
  // On the disk too, without a save of the player's data.
  eng::Engine::Reset();
  // Closing and opening the store again makes the next reads come from the files in dataDir. The
  // engine is reset first, so the scene is gone before its store is.
  ASSERT_TRUE(eng::Store::Close());
  ASSERT_TRUE(eng::Store::Open(dataDir));
  EXPECT_EQ(eng::Store::GetInt("usr_myBallCnt"), 4);
  EXPECT_EQ(eng::Store::GetInt("usr_myStickCnt"), 6);

  // Not a number: nothing written, one message.
  Cheat* again = Play(1);
  ASSERT_NE(again, nullptr);
  again->ballCntInput->SetText("lots");
  again->OnBallCntSet();
  // The refused text must leave the earlier 4 in place, neither clearing it nor writing 0.
  EXPECT_EQ(eng::Store::GetInt("usr_myBallCnt"), 4);
  EXPECT_NE(again->message().find("lots"), std::string::npos);
}

TEST_F(CheatTest, TheGameManagersMonoSwitchSetsThePanelsToggleAndThePickerColoursTheLevel) {
  Cheat* c = Play(1);
  ASSERT_NE(c, nullptr);
  // The way back from manager to panel; the tap in the first test covers the way from panel to
  // manager. Both values are tried, so a toggle stuck in one state fails.
  gm()->SetIsMonoBalls(true);
  EXPECT_TRUE(c->_toggleMonoBalls->isOn);
  gm()->SetIsMonoBalls(false);
  EXPECT_FALSE(c->_toggleMonoBalls->isOn);

  ASSERT_NE(c->picker.get(), nullptr);
  // Red, green and blue all differ, so a mix-up of channels on the way to the level would be
  // noticed.
  const eng::Color green{0.2f, 0.8f, 0.4f, 1.0f};
  c->picker->SetColor(green);
  c->OnSetBg();
  ASSERT_NE(gm()->level(), nullptr);
  EXPECT_EQ(gm()->level()->bgColor, green);

  // Taken after OnSetBg, so the restart seen below can only come from OnSetBallColor.
  eng::Ref<Level> before = gm()->level();
  c->OnSetBallColor();
  Frames(1);
  EXPECT_EQ(gm()->ballColor, green);
  EXPECT_FALSE(before) << "a new ball colour restarts the level";
  EXPECT_EQ(gm()->curLv, 1);
}

TEST_F(CheatTest, EveryFieldShowsItsCurrentValue) {
  Cheat* c = Play(16);  // one big-ball generator and one ordinary one
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->lvInput->text, "16");
  EXPECT_EQ(c->scoreInput->text, "0");
  BallGen* plain = nullptr;
  for (BallGen* g : gm()->level()->gameObject().GetComponentsInChildren<BallGen>(true))
    if (!g->isBigBallGen) plain = g;
  ASSERT_NE(plain, nullptr);
  // Formatted with "{0}" from the generator itself, so the test follows the level's template when
  // its numbers change.
  EXPECT_EQ(c->input_ballSize->text, eng::Format("{0}", plain->maxRadius)) << "the level's ordinary generator";
  EXPECT_EQ(c->input_ballCount->text, eng::Format("{0}", plain->genQty));
  EXPECT_EQ(c->ballCntInput->text, "0");
  EXPECT_EQ(c->stickCntInput->text, "0");
  // After an override the fields show it; after a jump, the new level.
  c->_toggleGmMode->SetIsOn(true);
  // 0.5 is under the 1.3 limit and 40 within 1 to 500, so the fields must show both exactly as
  // typed after the restart.
  c->input_ballSize->SetText("0.5");
  c->input_ballCount->SetText("40");
  c->OnSetGM();
  Frames(1);
  EXPECT_EQ(c->input_ballSize->text, "0.5");
  EXPECT_EQ(c->input_ballCount->text, "40");
  c->OnNext(false);
  Frames(1);
  EXPECT_EQ(c->lvInput->text, "17");
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(CheatTest, ABallSizeAbove1_3IsCutAndTheMessageSaysSo) {
  Cheat* c = Play(2);
  ASSERT_NE(c, nullptr);
  c->_toggleGmMode->SetIsOn(true);
  c->input_ballSize->SetText("5");
  c->input_ballCount->SetText("20");
  c->OnSetGM();
  Frames(1);
  // Too large a size is handled differently from a bad one: 5 becomes 1.3 and the override goes
  // ahead, while 0 or a text stops it. The message still has to name the 5 that was typed.
  EXPECT_FLOAT_EQ(gm()->gmBallSize, 1.3f) << "the override goes on, cut";
  EXPECT_EQ(gm()->gmBallCount, 20);
  EXPECT_NE(c->message().find("ball size: 5"), std::string::npos) << c->message();
  EXPECT_NE(c->message().find("cut to 1.3"), std::string::npos) << c->message();
  EXPECT_NE(c->message().find("above 0, at most 1.3"), std::string::npos) << c->message();
  EXPECT_EQ(c->input_ballSize->text, "1.3") << "the field shows what plays";
}

TEST_F(CheatTest, ASkinCountBeyondTheGiftTableIsKeptAndANegativeOneRefused) {
  Cheat* c = Play(1);
  ASSERT_NE(c, nullptr);
  c->ballCntInput->SetText("1000");
  c->OnBallCntSet();
  EXPECT_EQ(UserManager::Inst()->MyBallCnt(), 1000) << "a tester's count is kept as set";
  EXPECT_EQ(eng::Store::GetInt("usr_myBallCnt"), 1000);
  // Read from the user manager and not written as a number, so the gift table can grow. The test
  // needs only that it has at least one row and fewer than 1000.
  const int shown = UserManager::Inst()->OwnedBallSkins();
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, 1000) << "the shop sees the gift table's rows";
  EXPECT_NE(c->message().find("ball skins: 1000 kept; the gift table has " + std::to_string(shown)), std::string::npos)
      << c->message();
  c->stickCntInput->SetText("-1");
  c->OnStcikCntSet();
  // Still the starting 0: a negative count is refused outright, unlike one that is too high, which
  // is kept with a note.
  EXPECT_EQ(UserManager::Inst()->MyStickCnt(), 0);
  EXPECT_NE(c->message().find("stick skins: -1"), std::string::npos) << c->message();
}

TEST_F(CheatTest, TheScoreButtonSaysWhatItDoes) {
  Cheat* c = Play(1);
  ASSERT_NE(c, nullptr);
  // The label is found by its node path, so renaming a node of that row in the panel means
  // changing this text too.
  eng::GameObject* set = c->controls()->FindChild("Score Row/Set/Label");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->GetComponent<eng::ui::Text>()->text, "Blur off");
}

TEST_F(CheatTest, ThePanelTakesThePointerOverATestAd) {
  Cheat* c = Play(2);
  ASSERT_NE(c, nullptr);
  eng::sdk::AdSdk& sdk = eng::sdk::AdSdk::Get();
  // An ad may be up already, so one is started only if needed. The ASSERT after it makes sure that
  // the taps really compete with an ad.
  if (!sdk.IsShowing()) {
    sdk.Init("0a1b2c3d4");
    sdk.ShowRewardedVideo();
  }
  ASSERT_TRUE(sdk.IsShowing());
  Tap(&c->showToggle()->gameObject());
  ASSERT_TRUE(c->controls()->activeSelf()) << "the toggle took the press over the ad";
  // From here the jump goes through the pointer and the Go button, not through a direct call of
  // OnGoLv. Level 6 is neither the level in play nor the one after it.
  c->lvInput->SetText("6");
  Frames(1);
  Tap(c->controls()->FindChild("Level Row/Go"));
  Frames(1);
  EXPECT_EQ(UserManager::Inst()->Level(), 6);
  ASSERT_NE(gm()->level(), nullptr);
  EXPECT_EQ(gm()->level()->gameObject().name(), "Level 6");
}

// The panel over the real end-of-level screens: a tester opens it and jumps through the
// pointer, the screens' full-screen backdrops notwithstanding.
struct EndScreenCase {
  // `level` and `pulls` go into the autoplay request, and `outcome` must equal the text autoplay
  // reports. The pulls have to bring about that result, as no end screen is opened by hand here.
  const char* name;
  int level;
  std::vector<int> pulls;
  const char* outcome;
};
void PrintTo(const EndScreenCase& c, std::ostream* os) { *os << c.name; }

class CheatOverEndScreenTest : public InGameTest, public ::testing::WithParamInterface<EndScreenCase> {
 protected:
  void SetUp() override {
    InGameTest::SetUp();
    DevSettings::SetCheatsForced(true);
  }
  void TearDown() override {
    DevSettings::SetCheatsForced(false);
    InGameTest::TearDown();
  }
};

TEST_P(CheatOverEndScreenTest, TheLevelJumpWorksThroughThePointerOverTheEndScreen) {
  AutoplayRequest req;
  req.level = GetParam().level;
  req.pulls = GetParam().pulls;
  AutoplayResult r = PlayLevel(req);
  ASSERT_TRUE(r.ran) << r.error;
  // Checked before waiting for a screen, so that a level that plays differently is reported as
  // such and not as a missing screen.
  ASSERT_EQ(r.outcome, GetParam().outcome);
  auto endScreen = [] {
    // Gives whichever end screen is active, trying the clear screen before the fail screen, and
    // null when neither is. A screen that exists but is inactive counts as closed, which the last
    // use below relies on.
    eng::Component* s = UILevelClear::Inst();
    if (!s || !s->gameObject().activeInHierarchy()) s = UILevelFail::Inst();
    return s && s->gameObject().activeInHierarchy() ? &s->gameObject() : nullptr;
  };
  ASSERT_TRUE(RunUntil([&] { return endScreen() != nullptr; }, 3.0f)) << "the end screen came";
  Frames(30);  // its entrance has played

  eng::Transform* popup = UiManager::Inst()->tmPopup();
  ASSERT_NE(popup, nullptr);
  // More than one child means that something stands beside the panel in the popup root. With the
  // panel alone, the check of its place as first child would prove nothing.
  ASSERT_GT(popup->children().size(), 1u);
  eng::GameObject* panel = popup->child(0)->gameObject();
  ASSERT_EQ(panel->name(), "Cheat") << "the panel stays the popup root's first child";
  Cheat* c = panel->GetComponent<Cheat>();
  ASSERT_NE(c, nullptr);
  // The show toggle and the Go button take the press although the end screen came later.
  EXPECT_TRUE(eng::ui::System().Pressable(c->showToggle()));
  ASSERT_TRUE(TapCentre(&c->showToggle()->gameObject()));
  ASSERT_TRUE(c->controls()->activeInHierarchy()) << "the toggle took the press";
  eng::GameObject* go = c->controls()->FindChild("Level Row/Go");
  ASSERT_NE(go, nullptr);
  eng::ui::System().Refresh();  // the controls have just opened
  // Asked before the tap as well, so a failure tells a covered button from one that was pressed
  // and did nothing.
  EXPECT_TRUE(eng::ui::System().Pressable(go->GetComponent<eng::ui::Button>()));
  c->lvInput->SetText("5");
  ASSERT_TRUE(TapCentre(go));
  Frames(1);
  // Closing the screen and changing the level are separate effects of the jump, so both are
  // checked.
  EXPECT_EQ(endScreen(), nullptr) << "the end screen is gone";
  EXPECT_EQ(UserManager::Inst()->Level(), 5);
  ASSERT_NE(GameManager::Inst()->level(), nullptr);
  EXPECT_EQ(GameManager::Inst()->level()->gameObject().name(), "Level 5");
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Pulling pin 1 clears level 1, and pulling pins 1 and 2 fails level 3. Neither is level 5, the
// target of the jump, so the level check cannot pass without one.
INSTANTIATE_TEST_SUITE_P(Screens, CheatOverEndScreenTest,
                         ::testing::Values(EndScreenCase{"ClearScreen", 1, {1}, "Clear"},
                                           EndScreenCase{"FailScreen", 3, {1, 2}, "Fail"}));

}  // namespace
}  // namespace mf::test
