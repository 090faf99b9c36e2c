// The shop on the real game, headless: opened from the HUD and worked through the interface's
// pointer path. Its cells follow the gift table and the skins won so far; choosing a cell
// stores the choice at once; the mouse wheel and a fling scroll the grid; closing after a
// change builds the level in play again with the new balls and pins, and closing without one
// only closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/autoplay.h"
#include "app/autoplay_then.h"
#include "data/csv_manager.h"
#include "data/user_manager.h"
#include "engine/input/input.h"
#include "engine/input/scripted_pointer.h"
#include "engine/store/store.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/ball.h"
#include "pieces/pin.h"
#include "screens/hud_level.h"
#include "screens/shop.h"
#include "screens/shop_node.h"
#include "tests/game/fixture_assets.h"
#include "tests/game/in_game_fixture.h"
#include "tests/support/ui_tap.h"

namespace mf::test {
namespace {

class ShopFlow : public InGameTest {
 protected:
  // Level 2 in play (still running behind the shop) with the given skins won and chosen.
  void StartWith(int ballsWon, int sticksWon, int ball = 0, int stick = 0) {
    UserManager* user = UserManager::Inst();
    user->OnLoad();
    user->SetMyBallCnt(ballsWon);
    user->SetMyStickCnt(sticksWon);
    user->SetSelectedBall(ball);
    user->SetSelectedStick(stick);
    user->OnSave();
    AutoplayRequest req;
    req.level = 2;
    req.timeLimit = 1.0f;
    ASSERT_TRUE(PlayLevel(req).ran);
  }
  // A press and a release at the centre of `go`, through the pointer path.
  void Tap(eng::GameObject* go) {
    ASSERT_NE(go, nullptr);
    auto* target = go->GetComponentInParent<eng::ui::Selectable>();
    ASSERT_TRUE(eng::ui::System().Pressable(target)) << go->name();
    ASSERT_TRUE(TapCentre(go));
    Frames(1);
  }
  Shop* OpenFromHud() {
    Tap(HudLevel::Inst()->gameObject().FindChild("Button (shop)"));
    Frames(30);  // the entrance
    return Shop::Inst();
  }
  void SwitchTab(Shop* shop, const char* tab) { Tap(shop->gameObject().FindChild(std::string("Panel/Toggles/") + tab)); }
  // The cells of the tab shown, in grid order.
  static std::vector<ShopNode*> Cells(Shop* shop) {
    return shop->_currentTap ? shop->_currentTap->GetComponentsInChildren<ShopNode>(false) : std::vector<ShopNode*>{};
  }
  static ShopNode* Cell(Shop* shop, int index) {
    for (ShopNode* c : Cells(shop))
      if (c->index() == index) return c;
    return nullptr;
  }
  static bool Shown(const eng::GameObject* go) { return go && go->activeInHierarchy(); }
  static std::string BallTemplateOfLevel() {
    Level* lv = GameManager::Inst()->level();
    if (!lv) return "no level";
    auto balls = lv->gameObject().GetComponentsInChildren<Ball>();
    return balls.empty() ? "no ball" : balls.front()->gameObject().name();
  }
};

struct CellCase {
  const char* tab;
  int won;
  int selected;
};
void PrintTo(const CellCase& c, std::ostream* os) { *os << c.tab << " won " << c.won << " selected " << c.selected; }

class ShopCells : public ShopFlow, public ::testing::WithParamInterface<CellCase> {};

// The default cell, then the gift table's skins of the kind (reward numbers 1..6 in the
// game's table), then cells with no skin: everything past the skins won is locked. A locked
// skin shows its greyed picture, the padlock and how to win it; a cell with no skin behind
// it shows the "Coming soon" slot instead, without padlock or picture.
TEST_P(ShopCells, FollowTheGiftTableAndTheSkinsWon) {
  const CellCase c = GetParam();
  const bool ball = std::string(c.tab) == "Ball";
  StartWith(ball ? c.won : 0, ball ? 0 : c.won, ball ? c.selected : 0, ball ? 0 : c.selected);
  Shop* shop = OpenFromHud();
  ASSERT_NE(shop, nullptr);
  if (!ball) SwitchTab(shop, "Stick");
  EXPECT_EQ(shop->_type, ball ? Shop::eType::Ball : Shop::eType::Stick);
  const std::vector<ShopNode*> cells = Cells(shop);
  ASSERT_GE(cells.size(), 8u);
  eng::Color lockTint{1.0f};
  eng::ParseColor("#9C98B4", lockTint);
  for (size_t i = 0; i < cells.size(); ++i) {
    ShopNode* cell = cells[i];
    SCOPED_TRACE("cell " + std::to_string(i));
    const int expectIndex = i <= 6 ? static_cast<int>(i) : -1;
    EXPECT_EQ(cell->index(), expectIndex);
    EXPECT_EQ(cell->stType(), c.tab);
    const bool locked = expectIndex < 0 || expectIndex > c.won;
    const bool soon = expectIndex < 0;
    EXPECT_EQ(cell->IsLock(), locked);
    EXPECT_EQ(cell->IsComingSoon(), soon);
    EXPECT_EQ(cell->toggle->IsInteractable(), !locked) << "a locked cell cannot be chosen";
    EXPECT_EQ(Shown(cell->goLock.get()), locked && !soon);
    EXPECT_EQ(Shown(cell->goRelease.get()), !locked);
    if (!locked) {
      // An available skin is called by its name from the name table, not by its number.
      eng::GameObject* label = cell->goRelease->FindChild("Name");
      ASSERT_NE(label, nullptr);
      const std::string name = label->GetComponent<eng::ui::Text>()->text;
      EXPECT_EQ(name, CsvManager::Inst()->SkinNames().NameOf(c.tab, expectIndex));
      EXPECT_EQ(name.find('#'), std::string::npos) << name;
    }
    EXPECT_EQ(Shown(cell->goSoon.get()), soon);
    EXPECT_EQ(Shown(&cell->itemImg->gameObject()), !soon);
    eng::GameObject* caption = cell->itemImg->gameObject().FindChild("Text");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(Shown(caption), locked && !soon);
    EXPECT_EQ(caption->GetComponentInChildren<eng::ui::Text>(true)->text, "Win it from a gift box");
    if (soon) {
      EXPECT_EQ(cell->goSoon->FindChild("Text")->GetComponent<eng::ui::Text>()->text, "Coming soon");
    }
    EXPECT_EQ(cell->itemImg->sprite, locked ? ShopLockPicture(c.tab) : ShopItemPicture(c.tab, expectIndex));
    EXPECT_EQ(cell->itemImg->color, locked ? lockTint : eng::Color(1.0f));
    EXPECT_EQ(cell->toggle->isOn, expectIndex == c.selected) << "the stored choice is the cell switched on";
    EXPECT_EQ(Shown(cell->goCheckMark.get()), expectIndex == c.selected);
  }
}

INSTANTIATE_TEST_SUITE_P(Tabs, ShopCells,
                         ::testing::Values(CellCase{"Ball", 0, 0}, CellCase{"Ball", 2, 2}, CellCase{"Ball", 6, 4},
                                           CellCase{"Stick", 0, 0}, CellCase{"Stick", 3, 1}),
                         [](const auto& info) {
                           return std::string(info.param.tab) + "Won" + std::to_string(info.param.won) + "Selected" +
                                  std::to_string(info.param.selected);
                         });

TEST_F(ShopFlow, OpeningShowsTheCoinsWithDigitGroupingAndOnlyTheFirstTab) {
  StartWith(0, 0);
  UserManager::Inst()->SetGold(1234);
  Shop* shop = OpenFromHud();
  ASSERT_NE(shop, nullptr);
  auto* coins = shop->gameObject().FindChild("Panel/MyCoin/Text")->GetComponent<eng::ui::Text>();
  EXPECT_EQ(coins->text, "1,234");
  ASSERT_EQ(shop->_scrollList.size(), 2u);
  EXPECT_TRUE(Shown(&shop->_scrollList[0]->gameObject()));
  EXPECT_FALSE(Shown(&shop->_scrollList[1]->gameObject()));
  auto label = [&](const char* tab) {
    return shop->gameObject().FindChild(std::string("Panel/Toggles/") + tab + "/Text")->GetComponent<eng::ui::Text>()->color;
  };
  EXPECT_EQ(label("Ball"), shop->activeColor);
  EXPECT_EQ(label("Stick"), shop->deactiveColor);
  SwitchTab(shop, "Stick");
  EXPECT_FALSE(Shown(&shop->_scrollList[0]->gameObject()));
  EXPECT_TRUE(Shown(&shop->_scrollList[1]->gameObject()));
  EXPECT_EQ(label("Ball"), shop->deactiveColor);
  EXPECT_EQ(label("Stick"), shop->activeColor);
  // A locked cell takes no choice.
  ShopNode* locked = Cell(shop, 1);
  ASSERT_NE(locked, nullptr);
  ASSERT_TRUE(TapCentre(&locked->gameObject()));
  EXPECT_FALSE(locked->toggle->isOn);
  EXPECT_EQ(UserManager::Inst()->SelectedStick(), 0);
}

TEST_F(ShopFlow, ChoosingStoresAtOnceAndClosingRebuildsTheSameLevelWithTheNewSkins) {
  StartWith(3, 2);
  Level* before = GameManager::Inst()->level();
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(BallTemplateOfLevel(), "Ball 0");
  Shop* shop = OpenFromHud();
  ASSERT_NE(shop, nullptr);
  Tap(&Cell(shop, 3)->gameObject());
  EXPECT_EQ(eng::Store::GetInt("usr_SelectBall", -1), 3) << "the choice is stored before the shop closes";
  SwitchTab(shop, "Stick");
  Tap(&Cell(shop, 2)->gameObject());
  EXPECT_EQ(eng::Store::GetInt("usr_SelectStick", -1), 2);
  Tap(shop->gameObject().FindChild("Panel/Button (done)"));
  Frames(2);
  EXPECT_EQ(Shop::Inst(), nullptr);
  Level* after = GameManager::Inst()->level();
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after, before) << "the level is built again";
  EXPECT_EQ(UserManager::Inst()->Level(), 2) << "the same level, not the next";
  EXPECT_TRUE(RunUntil([] { return BallTemplateOfLevel() == "Ball 3"; }, 5.0f)) << BallTemplateOfLevel();
  for (Pin* pin : after->gameObject().GetComponentsInChildren<Pin>()) {
    eng::Transform* skin = pin->transform().child(2);
    ASSERT_NE(skin, nullptr);
    EXPECT_TRUE(skin->gameObject()->activeSelf()) << "pins wear stick 2";
  }
}

TEST_F(ShopFlow, ClosingWithoutAChangeOrAfterChoosingTheOldSkinAgainOnlyCloses) {
  StartWith(3, 0, 1);
  Level* before = GameManager::Inst()->level();
  Shop* shop = OpenFromHud();
  ASSERT_NE(shop, nullptr);
  Tap(shop->gameObject().FindChild("Panel/Button (close)"));
  Frames(2);
  EXPECT_EQ(Shop::Inst(), nullptr);
  EXPECT_EQ(GameManager::Inst()->level(), before);

  shop = OpenFromHud();
  ASSERT_NE(shop, nullptr);
  Tap(&Cell(shop, 2)->gameObject());
  EXPECT_EQ(UserManager::Inst()->SelectedBall(), 2);
  Tap(&Cell(shop, 1)->gameObject());
  EXPECT_EQ(UserManager::Inst()->SelectedBall(), 1);
  Tap(shop->gameObject().FindChild("Panel/Button (done)"));
  Frames(2);
  EXPECT_EQ(Shop::Inst(), nullptr);
  EXPECT_EQ(GameManager::Inst()->level(), before) << "back to the skin it opened with: nothing to rebuild";
}

// The grid is taller than its view: the mouse wheel over it and a finger's fling both move
// it, within its ends, and neither chooses a cell.
TEST_F(ShopFlow, TheWheelAndAFlingScrollTheGrid) {
  StartWith(6, 0);
  Shop* shop = OpenFromHud();
  ASSERT_NE(shop, nullptr);
  eng::ui::ScrollRect* grid = shop->_scrollList[0].get();
  auto* content = grid->content.get();
  ASSERT_GT(grid->Range().y, 100.0f) << "more cells than the view shows";
  ShopNode* last = Cells(shop).back();
  glm::vec4 view;
  ASSERT_TRUE(eng::ui::System().ScreenRect(&grid->gameObject(), view));
  const glm::vec2 centre(view.x + view.z * 0.5f, view.y + view.w * 0.5f);
  auto lastCellShown = [&] {
    eng::ui::System().Refresh();
    glm::vec4 cell;
    return eng::ui::System().ScreenRect(&last->gameObject(), cell) && cell.y >= view.y - 1.0f;
  };
  EXPECT_FALSE(lastCellShown());

  eng::Input::FeedWheel(centre, {0.0f, -1.0f});  // one notch towards the player
  Frames(1);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, grid->scrollSensitivity);
  eng::Input::FeedWheel(centre, {0.0f, -20.0f});
  Frames(1);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, grid->Range().y) << "down to the last row, no further";
  EXPECT_TRUE(lastCellShown());
  eng::Input::FeedWheel(centre, {0.0f, 20.0f});
  Frames(1);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.0f) << "and back to the top";
  // The wheel over the done button below the grid scrolls nothing.
  glm::vec4 done;
  ASSERT_TRUE(eng::ui::System().ScreenRect(shop->gameObject().FindChild("Panel/Button (done)"), done));
  eng::Input::FeedWheel({done.x + done.z * 0.5f, done.y + done.w * 0.5f}, {0.0f, -1.0f});
  Frames(1);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.0f);

  // A quick flick upwards on a cell over a third of the way, let go: the grid glides on
  // after the finger has left.
  const float flick = grid->Range().y / 3.0f * eng::ui::System().pixelsPerUnit(&grid->gameObject());
  eng::ScriptedPointer finger;
  finger.PressScreen(centre).MoveScreen(centre + glm::vec2(0.0f, flick), 6).Release();
  finger.Run(1.0f / 60.0f);
  const float released = content->anchoredPosition.y;
  EXPECT_GT(released, 0.0f);
  Frames(20);
  EXPECT_GT(content->anchoredPosition.y, released) << "the fling carries the grid on";
  EXPECT_LE(content->anchoredPosition.y, grid->Range().y + 1e-3f);
  EXPECT_EQ(UserManager::Inst()->SelectedBall(), 0) << "scrolling chooses nothing";
}

TEST_F(ShopFlow, AutoplayChoosesAnUnlockedSkinAndRefusesALockedOne) {
  StartWith(6, 0);
  ThenResult ok = PlayThen({"shop:ball:6"});
  ASSERT_TRUE(ok.ok) << ok.error;
  EXPECT_EQ(UserManager::Inst()->SelectedBall(), 6);
  EXPECT_EQ(Shop::Inst(), nullptr);
  EXPECT_TRUE(RunUntil([] { return BallTemplateOfLevel() == "Ball 6"; }, 5.0f)) << BallTemplateOfLevel();

  ThenResult locked = PlayThen({"shop:stick:1"});
  EXPECT_FALSE(locked.ok);
  EXPECT_EQ(locked.error, "the Stick skin 1 is locked: it has not come out of a gift box yet");
  EXPECT_EQ(UserManager::Inst()->SelectedStick(), 0);
}

// The game's assets with another gift table.
class ShopGiftTable : public ShopFlow {
 protected:
  static std::string MakeAssets(const std::string& csv) {
    namespace fs = std::filesystem;
    const std::string dir = MakeTempDir("shop-assets");
    fs::copy(DefaultAssets(), dir, fs::copy_options::recursive);
    std::ofstream(fs::path(dir) / "Resources" / "Data" / "Gift.csv") << "index,type,reward_index,point\n" << csv;
    return dir;
  }
  static void SetUpTestSuite() {
    // The last two rows are both balls.
    lastRowsBalls_ = MakeAssets("0,Stick,1,2\n1,Ball,1,2\n2,Ball,2,3\n");
    // Nine ball rows before skin 6, so its cell starts below the grid's visible part.
    std::string rows;
    for (int i = 0; i < 9; ++i) rows += std::to_string(i) + ",Ball,1,2\n";
    longTable_ = MakeAssets(rows + "9,Ball,6,2\n");
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    std::filesystem::remove_all(lastRowsBalls_, ec);
    std::filesystem::remove_all(longTable_, ec);
  }
  void Use(const std::string& assets) {
    eng::Resources::SetAssetsDir(assets);
    eng::Resources::ClearCache();
  }
  static inline std::string lastRowsBalls_, longTable_;
};

TEST_F(ShopGiftTable, AutoplayScrollsTheGridToACellBelowTheFold) {
  Use(longTable_);
  StartWith(6, 0);
  ASSERT_TRUE(PlayThen({"shop"}).ok);
  Shop* shop = Shop::Inst();
  ShopNode* cell = Cell(shop, 6);
  ASSERT_NE(cell, nullptr);
  EXPECT_FALSE(eng::ui::System().Pressable(cell->toggle.get())) << "hidden under the grid's edge at first";
  ThenResult r = PlayThen({"shop:ball:6"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(UserManager::Inst()->SelectedBall(), 6);
}

TEST_F(ShopGiftTable, TheLastRowsOfTheTableStillGetTheirCells) {
  Use(lastRowsBalls_);
  StartWith(2, 0);
  Shop* shop = OpenFromHud();
  ASSERT_NE(shop, nullptr);
  std::vector<ShopNode*> cells = Cells(shop);
  ASSERT_GE(cells.size(), 4u);
  EXPECT_EQ(cells[0]->index(), 0);
  EXPECT_EQ(cells[1]->index(), 1);
  EXPECT_EQ(cells[2]->index(), 2);
  EXPECT_FALSE(cells[2]->IsLock());
  EXPECT_EQ(cells[3]->index(), -1);
  EXPECT_TRUE(cells[3]->IsLock());
  SwitchTab(shop, "Stick");
  cells = Cells(shop);
  EXPECT_EQ(cells[1]->index(), 1);
  EXPECT_EQ(cells[2]->index(), -1) << "one stick row only";
}

}  // namespace
}  // namespace mf::test
