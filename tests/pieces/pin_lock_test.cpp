// Locked pins (tests/fixtures/piece_kinds level 7: two gates, pin 2 locked with pin 1 as its
// key): dragged while the key is in, the locked pin shakes and stays; once the key is out its
// padlock drops and it pulls as usual. Autoplay reports the held-back pull as refused.
#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "engine/core/random.h"
#include "pieces/pin_lock.h"
#include "tests/pieces/piece_kinds_fixture.h"

namespace mf::test {
namespace {

using PinLockTest = PieceKindTest;

TEST_F(PinLockTest, ALockedPinStaysUntilItsKeyIsOutAndThenPullsAsUsual) {
  StartLevel(7);
  Frames(60);
  std::vector<Pin*> pins = All<Pin>();
  ASSERT_EQ(pins.size(), 2u);
  PinLock* lock = pins[1]->gameObject().GetComponent<PinLock>();
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(lock->keyPin.get(), pins[0]);
  ASSERT_NE(lock->padlock(), nullptr);
  EXPECT_TRUE(lock->padlock()->activeInHierarchy());

  const glm::vec3 rest = pins[1]->transform().localPosition();
  Drag(2);
  EXPECT_FALSE(pins[1]->isPull);
  EXPECT_EQ(pins[1]->transform().localPosition(), rest);
  EXPECT_GT(lock->refusals(), 0);
  Frames(60);
  EXPECT_EQ(pins[1]->transform().localPosition(), rest) << "no fly-out either";

  eng::Ref<eng::GameObject> padlock = lock->padlock();
  Drag(1);
  EXPECT_FALSE(lock->locked());
  Frames(60);
  EXPECT_EQ(lock->padlock(), nullptr);
  ASSERT_TRUE(padlock);
  EXPECT_FALSE(padlock->activeSelf()) << "the padlock dropped away";
  Drag(2);
  EXPECT_TRUE(pins[1]->isPull);
  ASSERT_TRUE(RunUntil([&] { return Decided(); }, 10.0f));
  EXPECT_EQ(gm->state(), GameManager::eState::Clear);
}

TEST_F(PinLockTest, AutoplayReportsALockedPinPulledBeforeItsKeyAsRefused) {
  struct Case {
    std::vector<int> pulls;
    std::vector<int> refused;
    const char* outcome;
  };
  const Case cases[] = {{{2, 1}, {2}, "Undecided"}, {{1, 2}, {}, "Clear"}, {{1}, {}, "Undecided"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pulls.front());
    eng::Engine::Reset();
    eng::Random::Seed(3);
    AutoplayRequest req;
    req.level = 7;
    req.pulls = c.pulls;
    req.pullGap = 0.25f;
    req.stopWhenStill = 3.0f;
    AutoplayResult r = PlayLevel(req);
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.refusedPins, c.refused) << AutoplayLine(r);
    EXPECT_EQ(r.outcome, c.outcome) << AutoplayLine(r);
    EXPECT_TRUE(r.unreachablePins.empty()) << "a refused pull is no unreachable pin";
    EXPECT_EQ(AutoplayLine(r).find("locked pins refused: 2") != std::string::npos, !c.refused.empty());
  }
}

}  // namespace
}  // namespace mf::test
