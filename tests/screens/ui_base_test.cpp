// The screen base: Inst only finds, sounds muted by the player's setting at each showing,
// and the hide list.
#include <gtest/gtest.h>

#include "data/user_manager.h"
#include "engine/audio/audio_source.h"
#include "screens/ui_base.h"
#include "tests/support/engine_fixture.h"

namespace {

class TestScreen : public mf::PellUIBase<TestScreen> {
 public:
  void Hide(eng::GameObject* go) { m_listHide.emplace_back(go); }
  size_t hideCount() const { return m_listHide.size(); }
};

class UiBaseTest : public mf::test::EngineTest {};

TEST_F(UiBaseTest, InstFindsButNeverCreatesAndKeepsAParkedScreen) {
  EXPECT_EQ(TestScreen::Inst(), nullptr);
  EXPECT_EQ(eng::Engine::Get().objectCount(), 0u);

  eng::GameObject* go = eng::GameObject::Create("Screen");
  TestScreen* screen = go->AddComponent<TestScreen>();
  EXPECT_EQ(TestScreen::Inst(), screen);
  go->SetActive(false);  // parked in the pool
  EXPECT_EQ(TestScreen::Inst(), screen);

  eng::Destroy(go);
  Frames(1);
  EXPECT_EQ(TestScreen::Inst(), nullptr);
}

TEST_F(UiBaseTest, SoundsCollectedAtCreationFollowTheSettingAtEachShowing) {
  mf::UserManager::Inst()->SetIsSound(false);
  eng::GameObject* root = eng::GameObject::Create("Screen");
  auto* own = root->AddComponent<eng::AudioSource>();
  eng::GameObject* button = eng::GameObject::Create("Button", &root->transform());
  auto* click = button->AddComponent<eng::AudioSource>();
  eng::GameObject* later = eng::GameObject::Create("Later", &root->transform());
  later->SetActive(false);
  auto* lateSound = later->AddComponent<eng::AudioSource>();

  root->AddComponent<TestScreen>();
  EXPECT_TRUE(own->mute);
  EXPECT_TRUE(click->mute);
  EXPECT_FALSE(lateSound->mute);  // inactive at creation: not the screen's

  // A change while shown does nothing until the next showing.
  mf::UserManager::Inst()->SetIsSound(true);
  EXPECT_TRUE(click->mute);
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_FALSE(own->mute);
  EXPECT_FALSE(click->mute);

  mf::UserManager::Inst()->SetIsSound(false);
  later->SetActive(true);
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_TRUE(click->mute);
  EXPECT_FALSE(lateSound->mute);
}

TEST_F(UiBaseTest, HideListHidesWhileShownAndDropsWhatWasHiddenAlready) {
  eng::GameObject* hud = eng::GameObject::Create("HUD");
  eng::GameObject* banner = eng::GameObject::Create("Banner");
  banner->SetActive(false);
  eng::GameObject* doomed = eng::GameObject::Create("Doomed");

  eng::GameObject* root = eng::GameObject::Create("Screen");
  root->SetActive(false);
  TestScreen* screen = root->AddComponent<TestScreen>();
  screen->Hide(hud);
  screen->Hide(banner);
  screen->Hide(doomed);
  eng::Destroy(doomed);
  Frames(1);

  root->SetActive(true);
  EXPECT_FALSE(hud->activeSelf());
  EXPECT_FALSE(banner->activeSelf());
  EXPECT_EQ(screen->hideCount(), 1u);  // the inactive and the destroyed entries are dropped

  root->SetActive(false);
  EXPECT_TRUE(hud->activeSelf());
  EXPECT_FALSE(banner->activeSelf());  // it was hidden by someone else; it stays hidden
  EXPECT_EQ(screen->hideCount(), 0u);

  root->SetActive(true);  // nothing listed any more
  EXPECT_TRUE(hud->activeSelf());
}

}  // namespace
