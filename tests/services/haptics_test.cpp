/*
 * Records the vibration requests that Haptics makes by hooking the engine's vibration layer, then
 * checks their kind, length, amplitude and pattern. The player's haptic setting is switched
 * through UserManager before Haptics is used. With the hook removed, requests turn into log lines
 * instead, which the last test reads.
 */
#include <string>
#include <vector>

#include "data/user_manager.h"
#include "engine/platform/vibration.h"
#include "services/haptics.h"
#include "tests/support/engine_fixture.h"

namespace mf {
namespace {

using Req = eng::Vibration::Request;

class HapticsTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The hook captures the fixture, so TearDown must clear it before the fixture is destroyed.
    eng::Vibration::SetHook([this](const Req& r) { requests.push_back(r); });
  }
  void TearDown() override {
    eng::Vibration::SetHook(nullptr);
    EngineTest::TearDown();
  }
  Haptics& WithVibration(bool on) {
    UserManager::Inst()->SetAvailableHaptic(on);
    return *Haptics::Inst();
  }
  std::vector<Req> requests;
};

TEST_F(HapticsTest, SwitchedOffNothingVibratesButThePatternStillChanges) {
  Haptics& h = WithVibration(false);
  h.Impact(0);
  h.Impact(2);
  h.OnDrag();
  h.Notification(2);
  EXPECT_TRUE(requests.empty());
  // The pattern is stored even while vibration is off, so what is remembered does not depend on
  // the setting.
  EXPECT_EQ(h.pattern, Haptics::NotificationPattern(2));
  h.Notification(0);
  EXPECT_EQ(h.pattern, Haptics::NotificationPattern(0));
  EXPECT_TRUE(requests.empty());
}

TEST_F(HapticsTest, ImpactsAreTenMillisecondsAtTheirLevelsAmplitude) {
  Haptics& h = WithVibration(true);
  const std::pair<int, int> levels[] = {{0, 30}, {1, 50}, {2, 70}};
  for (auto [level, amplitude] : levels) {
    // Emptied for each level, so that index 0 is the request just made.
    requests.clear();
    h.Impact(level);
    ASSERT_EQ(requests.size(), 1u) << level;
    EXPECT_EQ(requests[0].kind, Req::Kind::OneShot);
    EXPECT_EQ(requests[0].durationMs, 10);
    EXPECT_EQ(requests[0].amplitude, amplitude) << level;
    EXPECT_FALSE(requests[0].cancelFirst);
  }
}

TEST_F(HapticsTest, TheThreeNotificationsFeelDifferent) {
  for (int type = 0; type < 3; ++type) {
    EXPECT_FALSE(Haptics::NotificationPattern(type).empty()) << type;
    // The wrap-around compares 0 with 1, 1 with 2 and 2 with 0, which covers each pair.
    EXPECT_NE(Haptics::NotificationPattern(type), Haptics::NotificationPattern((type + 1) % 3)) << type;
  }
  EXPECT_TRUE(Haptics::NotificationPattern(3).empty());
  EXPECT_TRUE(Haptics::NotificationPattern(-1).empty());
}

TEST_F(HapticsTest, NotificationsPlayTheirPatternOnce) {
  Haptics& h = WithVibration(true);
  h.Notification(2);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].kind, Req::Kind::Waveform);
  EXPECT_EQ(requests[0].timings, Haptics::NotificationPattern(2));
  EXPECT_EQ(requests[0].repeat, -1);
  EXPECT_TRUE(requests[0].amplitudes.empty());
  EXPECT_FALSE(requests[0].cancelFirst);

  h.Notification(7);  // an unknown type replays the last pattern
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].timings, Haptics::NotificationPattern(2));
}

TEST_F(HapticsTest, UnknownFirstNotificationOrImpactLevelAsksNothing) {
  Haptics& h = WithVibration(true);
  // With no earlier pattern to replay, an unknown type stays silent; after a valid one it would
  // repeat that.
  h.Notification(5);
  h.Impact(3);
  h.Impact(-1);
  EXPECT_TRUE(requests.empty());
  EXPECT_TRUE(h.pattern.empty());
}

TEST_F(HapticsTest, DesktopWritesOneLogLinePerRequest) {
  // Drops the hook set in SetUp so that requests reach the desktop path.
  eng::Vibration::SetHook(nullptr);
  Haptics& h = WithVibration(true);
  h.Impact(2);
  h.Notification(2);
  ASSERT_EQ(logLines.size(), 2u);
  EXPECT_EQ(logLines[0], "vibration: one-shot 10 ms at amplitude 70");
  std::string timings;
  // Joins the pattern with commas, so the expected text follows the pattern if its timings change.
  for (int64_t ms : Haptics::NotificationPattern(2)) timings += (timings.empty() ? "" : ",") + std::to_string(ms);
  EXPECT_EQ(logLines[1], "vibration: waveform timings " + timings + " amplitudes default repeat -1");
}

}  // namespace
}  // namespace mf
