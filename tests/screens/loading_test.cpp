// The start-up screen: its status texts, a bar that only moves forward and is full before
// the in-game scene may come in (whatever the load's speed), the ball preload of the skin
// selected at that moment, a missing in-game scene, and the services started before the
// first level event.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/user_manager.h"
#include "engine/core/engine.h"
#include "engine/resources/resources.h"
#include "engine/resources/template.h"
#include "engine/sdk/event_log.h"
#include "engine/store/store.h"
#include "foundation/pool.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "screens/loading.h"
#include "tests/game/in_game_fixture.h"

namespace mf::test {
namespace {

struct Seen {
  std::string status;
  float bar = 0.0f;
};

// What a start-up run showed: the screen after each frame that still drew it, and every value
// the bar was set to (the last one set in the very frame the in-game scene came in).
struct StartUpRun {
  std::vector<Seen> frames;
  std::vector<float> barValues;
};

class LoadingTest : public InGameTest {
 protected:
  Loading* StartUp() {
    EXPECT_TRUE(eng::Engine::Get().LoadScene("StartUp"));
    Loading* l = eng::Engine::Get().FindObjectOfType<Loading>();
    EXPECT_NE(l, nullptr);
    return l;
  }
  bool InGameActive() { return eng::Engine::Get().activeScene().name() == "InGame"; }
  // Frames until the in-game scene is active: the screen's status and bar after each frame
  // that still showed the start-up screen.
  StartUpRun RunStartUp(Loading* l, float maxSeconds = 10.0f) {
    eng::Ref<eng::ui::Slider> bar = l->uiProgress;
    eng::Ref<eng::ui::Text> text = l->txtLoading;
    StartUpRun run;
    if (!bar || !text) return run;
    bar->onValueChanged.push_back([&run](float v) { run.barValues.push_back(v); });
    for (int i = 0; i < int(maxSeconds * 60) && !InGameActive(); ++i) {
      Frames(1);
      if (!InGameActive() && bar && text) run.frames.push_back({text->text, bar->value()});
    }
    return run;
  }
};

class LoadingSpeedTest : public LoadingTest, public ::testing::WithParamInterface<int> {};

TEST_P(LoadingSpeedTest, TablesThenLoadingWithABarThatOnlyGrowsAndIsFullBeforeTheSceneComesIn) {
  eng::Engine::Get().sceneLoadFrames = GetParam();
  Loading* l = StartUp();
  ASSERT_NE(l, nullptr);
  StartUpRun run = RunStartUp(l);
  const std::vector<Seen>& seen = run.frames;

  ASSERT_TRUE(InGameActive());
  ASSERT_GE(seen.size(), 3u);
  // One table: "level data loading" from the first frame through the data wait and the
  // preload, then "loading.." to the end; never back.
  EXPECT_EQ(seen.front().status, Loading::kStatusTables);
  size_t tables = 0;
  while (tables < seen.size() && seen[tables].status == Loading::kStatusTables) ++tables;
  EXPECT_GE(tables, 2u) << "the player's data wait takes a frame after the table";
  for (size_t i = tables; i < seen.size(); ++i) EXPECT_EQ(seen[i].status, Loading::kStatusLoading) << "frame " << i + 1;
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i].bar, seen[i - 1].bar) << "frame " << i + 1;
  for (const Seen& s : seen) EXPECT_LT(s.bar, 1.0f) << "full while the start-up screen still showed";
  ASSERT_FALSE(run.barValues.empty());
  for (size_t i = 1; i < run.barValues.size(); ++i) EXPECT_GE(run.barValues[i], run.barValues[i - 1]);
  EXPECT_FLOAT_EQ(run.barValues.back(), 1.0f) << "the scene came in before the bar was full";
  // However fast the load, the bar eases for a good part of a second.
  EXPECT_GE(seen.size() - tables, 20u);

  // Services, player data and pool carried over; the first level is built.
  EXPECT_TRUE(UserManager::Inst()->isLoaded());
  ASSERT_NE(GameManager::Inst()->level(), nullptr);
  EXPECT_EQ(eng::Engine::Get().FindObjectOfType<Loading>(), nullptr);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(LoadFrames, LoadingSpeedTest, ::testing::Values(1, 6, 90));

TEST_F(LoadingTest, TheScreenSaysOnlyTheTitleTheTaglineAndTheStatus) {
  Loading* l = StartUp();
  ASSERT_NE(l, nullptr);
  Frames(1);
  // No count beside the bottle: a number there would mean nothing to a player.
  std::vector<std::string> texts;
  for (eng::ui::Text* t : eng::Engine::Get().FindObjectsOfType<eng::ui::Text>())
    if (t->gameObject().activeInHierarchy() && t != l->txtLoading.get()) texts.push_back(t->text);
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"FALL", "MARBLE", "pull the pins, fill the bottles"}));
}

TEST_F(LoadingTest, PreloadsFiveHundredBallsOfTheSkinSelectedAtThatMoment) {
  eng::Store::SetInt("usr_SelectBall", 3);
  eng::Store::Save();
  Loading* l = StartUp();
  ASSERT_NE(l, nullptr);
  eng::Ref<eng::ui::Text> text = l->txtLoading;
  ASSERT_TRUE(RunUntil([&] { return text && text->text == Loading::kStatusLoading; }, 3.0f));

  GPool* skin3 = GPoolManager::Inst()->FindPool("Prefabs/Balls/Ball 3");
  ASSERT_NE(skin3, nullptr);
  EXPECT_EQ(skin3->queuedCount(), size_t(Loading::kPreloadBalls));
  EXPECT_EQ(GPoolManager::Inst()->FindPool("Prefabs/Balls/Ball 0"), nullptr);

  // The parked balls hang under the pool's own node and live on into the in-game scene,
  // where the first level takes its balls from them.
  ASSERT_TRUE(RunUntil([&] { return InGameActive(); }, 3.0f));
  Frames(30);
  EXPECT_EQ(GPoolManager::Inst()->FindPool("Prefabs/Balls/Ball 3"), skin3);
  EXPECT_LT(skin3->queuedCount(), size_t(Loading::kPreloadBalls));
  EXPECT_GT(skin3->queuedCount(), size_t(Loading::kPreloadBalls / 2));
  EXPECT_EQ(GPoolManager::Inst()->FindPool("Prefabs/Balls/Ball 0"), nullptr);
}

TEST_F(LoadingTest, AMissingInGameSceneShowsAnErrorOnTheScreenAndOneLogLine) {
  auto scene = eng::Resources::LoadScene("StartUp");
  ASSERT_TRUE(scene);
  nlohmann::json patched = *scene;
  for (auto& obj : patched["objects"])
    for (auto& comp : obj["components"])
      if (comp.value("type", "") == "Loading") comp["scene"] = "NoSuchScene";
  ASSERT_TRUE(eng::Templates::InstantiateScene("StartUp", patched));
  Loading* l = eng::Engine::Get().FindObjectOfType<Loading>();
  ASSERT_NE(l, nullptr);
  Frames(120);

  EXPECT_FALSE(InGameActive());
  EXPECT_FALSE(GameManager::IsValid());
  ASSERT_TRUE(l->txtLoading);
  EXPECT_NE(l->txtLoading->text.find("could not be loaded"), std::string::npos) << l->txtLoading->text;
  EXPECT_FLOAT_EQ(l->uiProgress->value(), 0.0f);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("NoSuchScene"), std::string::npos) << errors[0];
}

TEST_F(LoadingTest, AttributionHasStartedBeforeTheFirstLevelEvent) {
  bool levelAtAttributionStart = true;
  int attributionStarts = 0;
  eng::log::SetSink([&](eng::log::Level level, const std::string& line) {
    if (level == eng::log::Level::Error) errors.push_back(line);
    if (line == "attribution: started") {
      ++attributionStarts;
      levelAtAttributionStart = GameManager::IsValid();
    }
  });
  Loading* l = StartUp();
  ASSERT_NE(l, nullptr);
  ASSERT_TRUE(RunUntil([&] { return InGameActive(); }, 5.0f));
  Frames(2);
  ASSERT_NE(GameManager::Inst()->level(), nullptr);

  EXPECT_EQ(attributionStarts, 1);
  EXPECT_FALSE(levelAtAttributionStart) << "the first level existed before attribution started";
  ASSERT_TRUE(eng::sdk::EventLog::Close());
  bool levelStart = false;
  for (const auto& e : eng::sdk::EventLog::ReadAll(dataDir)) levelStart = levelStart || e.name == "LevelStart";
  EXPECT_TRUE(levelStart);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace mf::test
