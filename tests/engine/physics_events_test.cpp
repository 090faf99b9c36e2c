// Contact and trigger events: when they begin, whom they reach, and the rules on kinematic and
// static colliders.
#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
#include "tests/engine/physics_helpers.h"

namespace mf::test {
namespace {

using eng::GameObject;

// Builds small scenes, lets the simulation run for a number of frames and compares what listeners
// heard with exact lists of events. An EventLog on an object stores one string per event, named
// after the other object, so a repeated, missing or misplaced event changes the list. Listeners
// are attached before the frames in which their events are due. Tests that go through several
// cases reset the engine and build their objects anew for each, so that no case inherits bodies or
// contacts from the one before.
class PhysicsEvents : public EngineTest {};

TEST_F(PhysicsEvents, BallLandingOnFloorBeginsContactOnceAndRests) {
  GameObject* floor = MakeBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* ball = MakeBall("Ball", {0, 3, 0}, 0.5f);
  auto* ballLog = ball->AddComponent<EventLog>();
  auto* floorLog = floor->AddComponent<EventLog>();
  floorLog->SetEnabled(false);  // physics events reach disabled components too
  Frames(180);

  // The whole list is compared after 180 frames, so a second contact reported while the ball lies
  // on the floor would fail too.
  EXPECT_EQ(ballLog->events, std::vector<std::string>{"contact:Floor"});
  EXPECT_EQ(floorLog->events, std::vector<std::string>{"contact:Ball"});
  ASSERT_FALSE(ballLog->collisions[0].contacts.empty());
  const eng::Collision& hit = ballLog->collisions[0];
  EXPECT_EQ(hit.collider, floor->GetComponent<eng::Collider>());
  // The floor has only a collider, so the ball is told of no rigid body, while the floor is told
  // of the ball's.
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.contacts[0].point.y, 0.0f, 0.05f);
  EXPECT_GT(hit.contacts[0].normal.y, 0.9f);  // from the floor towards the ball
  EXPECT_LT(hit.relativeVelocity.y, -5.0f);   // the ball was falling onto the floor
  EXPECT_EQ(floorLog->collisions[0].rigidbody, ball->GetComponent<eng::Rigidbody>());
  // Each side gets the normal pointing towards itself: up for the ball, down for the floor.
  EXPECT_LT(floorLog->collisions[0].contacts[0].normal.y, -0.9f);
  // It rests on the floor, its transform written by the simulation.
  EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.03f);
  EXPECT_LT(Speed(ball), 0.05f);
}

TEST_F(PhysicsEvents, BallFallingThroughVolumeEntersAndLeavesOnce) {
  // The volume spans y from -0.5 to 0.5 and has no rigid body. The ball, starting at 3, brings the
  // body that a trigger pair needs.
  GameObject* volume = MakeBox("Hole", {0, 0, 0}, {3, 1, 3}, true);
  GameObject* ball = MakeBall("Ball", {0, 3, 0});
  auto* ballLog = ball->AddComponent<EventLog>();
  auto* volumeLog = volume->AddComponent<EventLog>();
  Frames(90);
  EXPECT_EQ(ballLog->events, (std::vector<std::string>{"enter:Hole", "exit:Hole"}));
  EXPECT_EQ(volumeLog->events, (std::vector<std::string>{"enter:Ball", "exit:Ball"}));
  EXPECT_LT(ball->transform().position().y, -3.0f);  // it passed through
}

TEST_F(PhysicsEvents, EventsReachTheRigidBodysObjectFromAChildCollider) {
  MakeBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* body = GameObject::Create("Body");
  body->transform().SetPosition({0, 2, 0});
  body->AddComponent<eng::Rigidbody>();
  GameObject* part = GameObject::Create("Part", &body->transform());
  // The collider sits on the child and the rigid body on the parent. Half of the 0.5 box gives the
  // resting height of 0.25 checked below.
  part->AddComponent<eng::BoxCollider>()->size = glm::vec3(0.5f);
  auto* bodyLog = body->AddComponent<EventLog>();
  auto* partLog = part->AddComponent<EventLog>();
  Frames(90);
  EXPECT_EQ(bodyLog->events, std::vector<std::string>{"contact:Floor"});
  EXPECT_EQ(partLog->events, std::vector<std::string>{"contact:Floor"});
  EXPECT_NEAR(body->transform().position().y, 0.25f, 0.05f);
}

TEST_F(PhysicsEvents, DeactivatedColliderLeavesSilentlyAndEntersAgainOnReturn) {
  MakeBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* volume = MakeBox("Zone", {0, 0.5f, 0}, {4, 2, 4}, true);
  // With a radius of 0.25 the ball starts just above the floor and already inside the zone, which
  // reaches from y = -0.5 to 1.5, so it enters without having to fall in.
  GameObject* ball = MakeBall("Ball", {0, 0.3f, 0});
  auto* log = volume->AddComponent<EventLog>();
  Frames(30);
  EXPECT_EQ(log->events, std::vector<std::string>{"enter:Ball"});

  ball->SetActive(false);
  Frames(10);
  EXPECT_EQ(log->events, std::vector<std::string>{"enter:Ball"});  // no leave event
  // The query may still return the zone, which covers this point, so the check is that the ball is
  // missing and not that the result is empty.
  for (eng::Collider* c : eng::Physics::OverlapSphere({0, 0.3f, 0}, 0.1f)) EXPECT_NE(&c->gameObject(), ball);

  ball->SetActive(true);
  Frames(10);
  // A second enter with no exit between them shows that the pair was forgotten while the ball was
  // inactive.
  EXPECT_EQ(log->events, (std::vector<std::string>{"enter:Ball", "enter:Ball"}));
}

TEST_F(PhysicsEvents, RemovedSupportLetsRestingBallsFall) {
  for (const char* how : {"deactivate", "disable", "destroy"}) {
    SCOPED_TRACE(how);
    eng::Engine::Reset();
    GameObject* shelf = MakeBox("Shelf", {0, -0.5f, 0}, {4, 1, 4});
    GameObject* ball = MakeBall("Ball", {0, 0.25f, 0});
    // A sleeping ball would hang in the air if removing its support didn't wake it, so the wait is
    // part of the test.
    Frames(240);  // long enough to fall asleep
    ASSERT_NEAR(ball->transform().position().y, 0.25f, 0.03f);
    if (std::string(how) == "deactivate") shelf->SetActive(false);
    if (std::string(how) == "disable") shelf->GetComponent<eng::Collider>()->SetEnabled(false);
    if (std::string(how) == "destroy") eng::Destroy(shelf);
    Frames(30);
    EXPECT_LT(ball->transform().position().y, -0.5f);
  }
  // And a collider that comes back holds again.
  eng::Engine::Reset();
  GameObject* shelf = MakeBox("Shelf", {0, -0.5f, 0}, {4, 1, 4});
  // The shelf is switched off for a frame and back on before the ball exists, so the ball can only
  // land on the restored collider.
  shelf->SetActive(false);
  Frames(1);
  shelf->SetActive(true);
  GameObject* ball = MakeBall("Ball", {0, 1, 0});
  Frames(90);
  EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.03f);
}

// Which pairs report: contacts need a non-kinematic body, triggers need any rigid body.
TEST_F(PhysicsEvents, KinematicAndStaticPairRules) {
  enum Kind { Static, Kinematic, Dynamic };
  struct Case {
    Kind mover;
    Kind target;
    bool targetTrigger;
    const char* expected;  // event the mover hears, "" for none
    bool moverTrigger = false;
  };
  // Columns are mover, target, whether the target is a volume, and the event the mover should
  // hear. Rows that end in true make the mover's own collider the volume.
  const Case cases[] = {
      {Static, Static, false, ""},
      {Static, Static, true, ""},
      {Kinematic, Static, false, ""},
      {Kinematic, Static, true, "enter:Target"},
      {Kinematic, Kinematic, false, ""},
      {Kinematic, Kinematic, true, "enter:Target"},
      {Static, Kinematic, true, "enter:Target"},
      {Dynamic, Static, false, "contact:Target"},
      {Dynamic, Kinematic, false, "contact:Target"},
      {Kinematic, Dynamic, false, "contact:Target"},
      {Dynamic, Static, true, "enter:Target"},
      {Dynamic, Dynamic, false, "contact:Target"},
      // The mover's own collider is the volume.
      {Kinematic, Static, false, "enter:Target", true},
      {Static, Static, false, "", true},
      {Dynamic, Static, false, "enter:Target", true},
  };
  auto build = [](const char* name, Kind kind, glm::vec3 at, bool trigger) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    if (kind != Static) {
      auto* rb = go->AddComponent<eng::Rigidbody>();
      rb->isKinematic = kind == Kinematic;
      // Without gravity a dynamic mover stays level with the target and travels only along x.
      rb->useGravity = false;
    }
    auto* box = go->AddComponent<eng::BoxCollider>();
    box->isTrigger = trigger;
    return go;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mover " << c.mover << (c.moverTrigger ? " (volume)" : "") << " target "
                                    << c.target << " trigger " << c.targetTrigger);
    eng::Engine::Reset();
    GameObject* mover = build("Mover", c.mover, {-3, 0, 0}, c.moverTrigger);
    build("Target", c.target, {0, 0, 0}, c.targetTrigger);
    auto* log = mover->AddComponent<EventLog>();
    if (c.mover == Dynamic) mover->GetComponent<eng::Rigidbody>()->SetVelocity({4, 0, 0});
    for (int i = 0; i < 60; ++i) {
      // Static and kinematic movers are pushed through their transform: 60 frames of 0.05 carry
      // them from x = -3 to 0, right onto the target. A dynamic mover is left to the velocity set
      // above.
      if (c.mover != Dynamic) mover->transform().Translate({0.05f, 0, 0});
      Frames(1);
    }
    // Only the first event is compared, because a mover that crosses a volume may also hear an
    // exit before the frames run out.
    std::string first = log->events.empty() ? "" : log->events[0];
    EXPECT_EQ(first, c.expected);
    // True when the expected text starts with "contact". Such a touch must be reported once,
    // however long the boxes stay together.
    if (std::string(c.expected).rfind("contact", 0) == 0) {
      EXPECT_EQ(log->Count(c.expected), 1);
    }
  }
}

TEST_F(PhysicsEvents, HandlerThatRemovesABallStopsItsLaterEvents) {
  // Two balls land on two floors in the same step; the first floor's handler deactivates the
  // second ball before its own contact is delivered.
  struct Remover : eng::Component {
    // The victim is held through a Ref and looked up when the event arrives, and a null result is
    // skipped.
    eng::Ref<GameObject> victim;
    int heard = 0;
    void OnCollisionEnter(const eng::Collision&) override {
      ++heard;
      if (GameObject* v = victim.get()) v->SetActive(false);
    }
  };
  GameObject* floorA = MakeBox("FloorA", {-3, -0.5f, 0}, {2, 1, 2});
  GameObject* floorB = MakeBox("FloorB", {3, -0.5f, 0}, {2, 1, 2});
  GameObject* a = MakeBall("A", {-3, 1, 0});
  GameObject* b = MakeBall("B", {3, 1, 0});
  auto* ra = floorA->AddComponent<Remover>();
  auto* rb = floorB->AddComponent<Remover>();
  // The victims are crossed: the floor under A removes B, and the floor under B removes A. Both
  // balls drop from the same height so that they land together.
  ra->victim = b;
  rb->victim = a;
  Frames(60);
  // Whichever pair the world reported first removed the other ball before it was told.
  EXPECT_EQ(ra->heard + rb->heard, 1);
  // Had both handlers run, both balls would be inactive and this would fail as well as the count.
  EXPECT_NE(a->activeSelf(), b->activeSelf());
}

TEST_F(PhysicsEvents, DestroyedBodyUnderAStackLetsTheRestFall) {
  MakeBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
  auto cube = [](const char* name, float y) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition({0, y, 0});
    go->AddComponent<eng::Rigidbody>();
    go->AddComponent<eng::BoxCollider>();
    return go;
  };
  GameObject* bottom = cube("Bottom", 0.5f);
  GameObject* top = cube("Top", 1.5f);
  Frames(240);
  // The top cube must be asleep first, so that its fall proves that destroying the cube below
  // wakes it.
  ASSERT_TRUE(top->GetComponent<eng::Rigidbody>()->IsSleeping());
  ASSERT_NEAR(top->transform().position().y, 1.5f, 0.05f);
  eng::Destroy(bottom);
  Frames(60);
  EXPECT_NEAR(top->transform().position().y, 0.5f, 0.05f);
  // The floor counts as a body here although it has no Rigidbody component.
  EXPECT_EQ(eng::Engine::Get().System<eng::PhysicsWorld>().stats().bodies, 2);  // floor and top
}

}  // namespace
}  // namespace mf::test
