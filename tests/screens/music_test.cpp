// The game's music and effects on the real game, headless: what the mixer puts out (its
// bus levels and the samples it mixes) follows the sound setting, the end-of-level screens
// and the ads; the pieces sound their effects in play; the settings screen's speaker shows
// the sound switched off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/autoplay_then.h"
#include "data/user_manager.h"
#include "engine/audio/audio.h"
#include "engine/audio/mixer.h"
#include "engine/sdk/ad_sdk.h"
#include "game/game_audio.h"
#include "screens/ad_gateway.h"
#include "screens/hud_level.h"
#include "screens/ui_level_clear.h"
#include "screens/ui_setting.h"
#include "tests/game/in_game_fixture.h"
#include "tests/support/ui_tap.h"

namespace mf::test {
namespace {

// Most tests play a level with PlayLevel, change something the sound depends on (the setting, a
// screen, an ad) by tapping the interface, and read the result where it leaves the game. GameMusic
// reads the bus levels from the audio system and pulls samples straight from the mixer. EffectEar
// runs as an engine system beside the game and collects the effects named here. Music fades
// between levels, so checks after a change poll through MusicReaches, while the effects bus is
// read directly.
constexpr const char* kEffects[] = {"PinPull", "BallIn", "BottleFill", "Multiply"};

// Hears, frame by frame, which of the game's effects are sounding.
struct EffectEar : eng::EngineSystem {
  // Names are added and not taken out again, so an effect that sounds in a single frame stays on
  // record until the test reads the set.
  std::set<std::string> heard;
  // Frames before GameAudio exists are skipped. A source that plays while muted does not count as
  // heard, which is why the sound-off run expects an empty set.
  void RenderPhase() override {
    if (!GameAudio::IsValid()) return;
    for (const char* name : kEffects)
      if (eng::AudioSource* s = GameAudio::Inst()->Source(name); s && s->isPlaying() && !s->mute) heard.insert(name);
  }
};

class GameMusic : public InGameTest {
 protected:
  // Looked up on each call and not stored, so no reference is kept across an Engine::Reset.
  eng::AudioSystem& audio() { return eng::Engine::Get().System<eng::AudioSystem>(); }
  float MusicLevel() { return audio().BusLevel(eng::AudioBus::Music); }
  float EffectsLevel() { return audio().BusLevel(eng::AudioBus::Effects); }
  // The loudest sample of a tenth of a second of what the output device would be given.
  float Peak() {
    // 4410 frames at 44100 per second is a tenth of a second; two channels make 8820 floats.
    std::vector<float> out(4410 * 2);
    eng::Mixer& m = eng::Mixer::Get();
    // MixLocked is called with the mixer's mutex already held, so the lock has to come first.
    std::lock_guard lock(m.mutex);
    m.MixLocked(out.data(), 4410, 2, 44100);
    float peak = 0.0f;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    return peak;
  }
  // Runs frames until the music bus has faded to `level`.
  bool MusicReaches(float level) {
    // Runs at most three seconds of frames and returns false if the level is still more than
    // 0.0001 off.
    return RunUntil([&] { return std::fabs(MusicLevel() - level) < 1e-4f; }, 3.0f);
  }
  // An ASSERT here leaves only this helper, so the calling test runs on after a failed tap. The
  // frame at the end lets the tap take effect before the caller looks.
  void Tap(eng::GameObject& root, const std::string& path) {
    eng::GameObject* go = root.FindChild(path);
    ASSERT_NE(go, nullptr) << path;
    ASSERT_TRUE(TapCentre(go)) << path;
    Frames(1);
  }
  // Returns the instance even when the tap failed, so callers test the pointer first.
  UISetting* OpenSettings() {
    Tap(HudLevel::Inst()->gameObject(), "Button (setting)");
    return UISetting::Inst();
  }
  bool SpeakerCrossed(UISetting& s) {
    eng::GameObject* muted = s.gameObject().FindChild("Panel/Sound/Icon/Muted");
    return muted && muted->activeInHierarchy();
  }
};

TEST_F(GameMusic, TheLoopPlaysInPlayAndTheSoundSwitchSilencesMusicAndEffectsAtTheMixer) {
  AutoplayRequest req;
  req.level = 2;
  req.timeLimit = 2.0f;
  ASSERT_TRUE(PlayLevel(req).ran);
  eng::AudioSource* music = GameAudio::Inst()->music();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(music->loop);
  EXPECT_EQ(music->bus, eng::AudioBus::Music);
  ASSERT_NE(music->clip(), nullptr);
  // Converting to double before dividing keeps the fraction: 1,323,000 frames at 44100 would be 30
  // seconds.
  const double seconds = double(music->clip()->frames()) / music->clip()->sampleRate;
  EXPECT_GE(seconds, 20.0);
  EXPECT_LE(seconds, 40.0);
  EXPECT_FLOAT_EQ(MusicLevel(), 1.0f);
  EXPECT_FLOAT_EQ(EffectsLevel(), 1.0f);
  EXPECT_GT(Peak(), 0.02f) << "the loop is heard";

  UISetting* screen = OpenSettings();
  ASSERT_NE(screen, nullptr);
  // The screen's own click was unmuted when it opened with sound on, and an open screen
  // keeps that: only the mixer can silence it.
  eng::AudioSource* click = screen->gameObject().FindChild("Sounds/Click")->GetComponent<eng::AudioSource>();
  Tap(screen->gameObject(), "Panel/Sound/Switch");
  ASSERT_FALSE(UserManager::Inst()->IsSound());
  // The music needs frames to fade, so this waits; the effects bus must already be at zero when
  // the wait is over.
  EXPECT_TRUE(MusicReaches(0.0f));
  EXPECT_FLOAT_EQ(EffectsLevel(), 0.0f);
  EXPECT_FALSE(click->mute);
  // Gives the effects bus an unmuted sound to hold back. Without it, the silence below would say
  // nothing about the effects.
  click->Play();
  EXPECT_TRUE(music->isPlaying()) << "the loop runs on silently, so switching back resumes it";
  EXPECT_EQ(Peak(), 0.0f) << "nothing reaches the output with sound off";

  Tap(screen->gameObject(), "Panel/Sound/Switch");
  ASSERT_TRUE(UserManager::Inst()->IsSound());
  EXPECT_TRUE(MusicReaches(1.0f));
  EXPECT_FLOAT_EQ(EffectsLevel(), 1.0f);
  EXPECT_GT(Peak(), 0.02f);
}

TEST_F(GameMusic, StoredSoundOffKeepsAFreshGameSilentFromItsFirstSample) {
  // Sound is switched off before any level is played, and the levels are read with no frames run
  // in between, so a fade from full would show up here.
  UserManager::Inst()->OnLoad();
  UserManager::Inst()->SetIsSound(false);
  // The loop must be running, or the zero peak could come from a stopped source and not from the
  // bus.
  ASSERT_TRUE(GameAudio::Inst()->music() && GameAudio::Inst()->music()->isPlaying());
  EXPECT_EQ(MusicLevel(), 0.0f) << "no fade down from full: the music starts silent";
  EXPECT_EQ(EffectsLevel(), 0.0f);
  EXPECT_EQ(Peak(), 0.0f);
  AutoplayRequest req;
  req.level = 2;
  req.timeLimit = 1.0f;
  ASSERT_TRUE(PlayLevel(req).ran);
  EXPECT_EQ(MusicLevel(), 0.0f);
  EXPECT_EQ(Peak(), 0.0f);
}

TEST_F(GameMusic, TheMusicDucksUnderTheClearScreenAndFallsSilentWhileAnAdShows) {
  AutoplayRequest req;
  req.level = 3;
  req.pulls = {2, 1};  // the ramp first, then the gate: level 3 clears
  ASSERT_EQ(PlayLevel(req).outcome, "Clear");
  ASSERT_TRUE(
      RunUntil([] { return UILevelClear::Inst() && UILevelClear::Inst()->gameObject().activeInHierarchy(); }, 3.0f));
  // The target changes as the screen opens, while the level itself takes some frames to get there,
  // hence the wait that follows.
  EXPECT_FLOAT_EQ(GameAudio::Inst()->MusicTarget(), GameAudio::kEndScreenLevel);
  EXPECT_TRUE(MusicReaches(GameAudio::kEndScreenLevel));
  EXPECT_FLOAT_EQ(EffectsLevel(), 1.0f) << "the screen's own sounds play on";

  // The double-coin offer plays a rewarded video.
  UILevelClear* clear = UILevelClear::Inst();
  ASSERT_TRUE(clear->goButtons[0] && clear->goButtons[0]->activeSelf());
  ASSERT_TRUE(TapCentre(clear->goButtons[0].get()));
  ASSERT_TRUE(RunUntil([] { return ads::Showing(); }, 3.0f));
  EXPECT_TRUE(MusicReaches(0.0f));
  // PressClose is tried again each frame until it succeeds; an ad that has gone by itself also
  // ends the wait. The next line then waits for the ad to be really gone.
  ASSERT_TRUE(RunUntil([] { return ads::PressClose() || !ads::Showing(); }, 10.0f));
  ASSERT_TRUE(RunUntil([] { return !ads::Showing(); }, 3.0f));
  EXPECT_TRUE(MusicReaches(GameAudio::kEndScreenLevel)) << "back under the clear screen";
}

TEST_F(GameMusic, PinsBlocksAndBottlesSoundTheirEffectsInPlay) {
  struct Case {
    bool sound;
    std::set<std::string> heard;
  };
  for (const Case& c : {Case{true, {"PinPull", "BallIn", "BottleFill", "Multiply"}}, Case{false, {}}}) {
    SCOPED_TRACE(c.sound ? "sound on" : "sound off");
    // Each case starts from a reset engine, so the second run inherits no sources or heard names
    // from the first.
    eng::Engine::Reset();
    UserManager::Inst()->OnLoad();
    UserManager::Inst()->SetIsSound(c.sound);
    // Saved as well as set, so a load from the store during the run brings back the same setting.
    UserManager::Inst()->OnSave();
    // Asked for after the reset and before the level, so the ear is in place for the whole run.
    EffectEar& ear = eng::Engine::Get().System<EffectEar>();
    AutoplayRequest req;
    req.level = 18;
    req.pulls = {2, 1, 3};  // level 18 clears: a gate's balls multiply and both bottles fill
    ASSERT_EQ(PlayLevel(req).outcome, "Clear");
    // Compares whole sets: a missing effect fails as well as an unexpected one.
    EXPECT_EQ(ear.heard, c.heard);
  }
}

TEST_F(GameMusic, TheSettingsSpeakerIsCrossedWhileTheSoundIsOff) {
  AutoplayRequest req;
  req.level = 2;
  req.timeLimit = 1.0f;
  ASSERT_TRUE(PlayLevel(req).ran);
  UISetting* screen = OpenSettings();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(SpeakerCrossed(*screen));
  Tap(screen->gameObject(), "Panel/Sound/Switch");
  EXPECT_TRUE(SpeakerCrossed(*screen));
  // Closing and opening again checks that the icon is set from the stored setting on opening, not
  // just when the switch is tapped.
  Tap(screen->gameObject(), "Panel/Button (close)");
  screen = OpenSettings();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(SpeakerCrossed(*screen)) << "opened with sound off, it shows off";
  Tap(screen->gameObject(), "Panel/Sound/Switch");
  EXPECT_FALSE(SpeakerCrossed(*screen));
}

TEST_F(GameMusic, TheSoundActionFlipsTheSwitchOnTheSettingsScreenAndNamesWhatIsUpElsewhere) {
  AutoplayRequest req;
  req.level = 2;
  req.timeLimit = 1.0f;
  ASSERT_TRUE(PlayLevel(req).ran);
  // The action has no switch to press during play, so it must fail within its one second and leave
  // the setting alone.
  ThenResult early = PlayThen({"sound"}, 1.0f);
  EXPECT_FALSE(early.ok);
  EXPECT_NE(early.error.find("the level is in play"), std::string::npos) << early.error;
  EXPECT_TRUE(UserManager::Inst()->IsSound());

  ThenResult t = PlayThen({"settings", "sound"});
  ASSERT_TRUE(t.ok) << t.error;
  EXPECT_FALSE(UserManager::Inst()->IsSound());
  EXPECT_TRUE(SpeakerCrossed(*UISetting::Inst()));
  // The settings screen is still open from the previous actions, so the switch is reached without
  // opening it again.
  t = PlayThen({"sound"});
  ASSERT_TRUE(t.ok) << t.error;
  EXPECT_TRUE(UserManager::Inst()->IsSound());
}

}  // namespace
}  // namespace mf::test
