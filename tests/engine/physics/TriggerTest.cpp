// Trigger and collision notifications: enter, stay every step, exit, and exits on disable.
#include "PhysicsFixture.h"

using namespace engine;
using namespace physics_test;

namespace {

// A ball gliding along x through a trigger box at 5 m/s (0.1 m per step).
struct Crossing : Scene {
    // The zone covers x from 2.5 to 3.5, so a ball of radius 0.5 overlaps it while its centre is
    // between 2 and 4. Members initialize in declaration order: zone and ball must stay above the
    // recorders that are attached to them.
    GameObject* zone = StaticBox("zone", {3, 0, 0}, {1, 1, 1}, 0, true);
    Rigidbody* ball = Ball("ball", {0, 0, 0});
    Recorder* zoneLog = Record(zone);
    Recorder* ballLog = Record(&ball->gameObject());
    Crossing() {
        // Without gravity the ball stays at y = 0 and its speed stays constant, which the step
        // counts in the tests rely on.
        ball->useGravity = false;
        ball->velocity = {5, 0, 0};
    }
};

}  // namespace

TEST(Trigger, CrossingGivesEnterOnceStayEveryStepInsideAndExitOnce) {
    Crossing s;
    // 80 steps carry the ball 8 m, well past x = 4 where the overlap ends, so the exit falls
    // inside the run.
    s.Step(80);
    // Overlap spans 2 m of travel (box width 1 plus the ball's diameter): about 20 steps.
    for (Recorder* r : {s.zoneLog, s.ballLog}) {
        EXPECT_EQ(r->Count("TriggerEnter"), 1);
        EXPECT_EQ(r->Count("TriggerExit"), 1);
        int stays = r->Count("TriggerStay");
        // Of about 20 overlapping steps the first is the enter, leaving about 19 stays. The range
        // allows for a step gained or lost to rounding at either edge.
        EXPECT_GE(stays, 18);
        EXPECT_LE(stays, 21);
        // Enter, stay and exit all appear as the same letter here, so this only shows that nothing
        // else was logged; the order is checked by name below.
        EXPECT_EQ(r->Sequence(), "T" + std::string(static_cast<size_t>(stays), 'T') + "T");
        ASSERT_EQ(r->log.front().what, "TriggerEnter");
        ASSERT_EQ(r->log.back().what, "TriggerExit");
        // One stay per step, with no gaps.
        for (size_t i = 1; i < r->log.size(); ++i) EXPECT_EQ(r->log[i].step, r->log[i - 1].step + 1);
    }
    EXPECT_EQ(s.zoneLog->log[0].other, "ball");
    EXPECT_EQ(s.ballLog->log[0].other, "zone");
    EXPECT_EQ(s.ballLog->Count("CollisionEnter"), 0) << "a trigger does not push";
    EXPECT_NEAR(s.ball->velocity.x, 5.0f, 1e-5f);
}

TEST(Trigger, DisablingTheTriggerInsideSendsExitAtOnceAndReEnablingEntersAgain) {
    Crossing s;
    // Placed at the zone's centre with no velocity, the ball stays inside, so any exit must come
    // from the collider being switched off. The three steps give one enter and two stays.
    s.ball->transform().SetPosition({3, 0, 0});
    s.ball->velocity = {};
    s.Step(3);
    EXPECT_EQ(s.zoneLog->Sequence(), "TTT");
    s.zone->GetComponent<BoxCollider>()->SetEnabled(false);
    // No step runs between the disabling and these checks, so both sides must have been told from
    // within SetEnabled.
    EXPECT_EQ(s.zoneLog->log.back().what, "TriggerExit");
    EXPECT_EQ(s.ballLog->log.back().what, "TriggerExit");
    s.Step(3);
    // The pair must be forgotten once its exit is sent, or the next step would find it gone and
    // report a second exit.
    EXPECT_EQ(s.zoneLog->Count("TriggerExit"), 1);
    EXPECT_EQ(s.zoneLog->Count("TriggerStay"), 2) << "nothing while disabled";
    s.zone->GetComponent<BoxCollider>()->SetEnabled(true);
    s.Step();
    EXPECT_EQ(s.zoneLog->Count("TriggerEnter"), 2);
}

TEST(Trigger, DeactivatingOrDestroyingTheOtherObjectSendsExit) {
    Crossing s;
    s.ball->transform().SetPosition({3, 0, 0});
    s.ball->velocity = {};
    s.Step(2);
    s.ball->gameObject().SetActive(false);
    EXPECT_EQ(s.zoneLog->log.back().what, "TriggerExit");
    s.ball->gameObject().SetActive(true);
    s.Step(2);
    EXPECT_EQ(s.zoneLog->Count("TriggerEnter"), 2);
    // From here s.ball refers to a destroyed object, so only the zone's log is read. The exits add
    // up to two, one from deactivating and one from destroying, and further steps must not add a
    // third.
    s.rt.Destroy(&s.ball->gameObject());  // outside a frame: at once
    EXPECT_EQ(s.zoneLog->Count("TriggerExit"), 2);
    s.Step(2);
    EXPECT_EQ(s.zoneLog->Count("TriggerExit"), 2);
}

TEST(Trigger, ChildColliderOfABodyReportsToItsObjectAndToTheBodyObject) {
    Scene s;
    auto* zone = s.StaticBox("zone", {3, 0, 0}, {1, 1, 1}, 0, true);
    auto* root = s.rt.CreateObject("bike");
    auto* body = root->AddComponent<Rigidbody>();
    body->useGravity = false;
    auto* bar = s.rt.CreateObject("handlebar_collider", &root->transform());
    // The body's own object has no collider; the sphere on the child is the only shape that can
    // touch the zone. Over 60 steps the root travels 6 m, taking the sphere all the way through.
    bar->transform().SetLocalPosition({0.5f, 0, 0});
    bar->AddComponent<SphereCollider>()->radius = 0.2f;
    Recorder* rootLog = s.Record(root);
    Recorder* barLog = s.Record(bar);
    Recorder* zoneLog = s.Record(zone);
    body->velocity = {5, 0, 0};
    s.Step(60);
    EXPECT_EQ(rootLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(barLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 1);
    // The zone is told the object that owns the collider, not the one that owns the body.
    EXPECT_EQ(zoneLog->log[0].other, "handlebar_collider");
    EXPECT_EQ(rootLog->log[0].other, "zone");
}

TEST(Trigger, VolumeOnAKinematicBodyDetectsStaticGroundEvenWithCollisionsOff) {
    Scene s;
    s.StaticBox("ground", {0, -0.5f, 0}, {10, 1, 10}, 13);
    auto* rider = s.rt.CreateObject("rider");
    rider->transform().SetPosition({0, 3, 0});
    auto* body = rider->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->detectCollisions = false;
    auto* volume = s.rt.CreateObject("crash_volume", &rider->transform());
    auto* box = volume->AddComponent<BoxCollider>();
    box->isTrigger = true;
    Recorder* log = s.Record(volume);
    s.Step(3);
    EXPECT_EQ(log->Count("TriggerEnter"), 0);
    for (int i = 0; i < 30; ++i) {
        // The rider is moved by hand, from 3 down to 0.1 above the ground's top at y = 0, with a
        // step after each move so that the overlap is looked for at every height.
        rider->transform().SetPosition({0, 3.0f - 0.1f * static_cast<float>(i), 0});
        s.Step();
    }
    // An assertion that stops the test, because the next line reads the first log entry.
    ASSERT_GE(log->Count("TriggerEnter"), 1);
    EXPECT_EQ(log->log[0].other, "ground");
}

TEST(Trigger, StaticTriggerAndStaticColliderNeverReport) {
    Scene s;
    auto* zone = s.StaticBox("zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    // The wall lies wholly inside the zone, so the silence comes from both being static and not
    // from a lack of overlap.
    s.StaticBox("wall", {0, 0, 0}, {1, 1, 1});
    Recorder* log = s.Record(zone);
    s.Step(5);
    EXPECT_TRUE(log->log.empty());
}

TEST(Collision, EnterStayAndExitWithTheOtherCollider) {
    Scene s;
    auto* ground = s.StaticBox("ground", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* ball = s.Ball("ball", {0, 2, 0});
    Recorder* groundLog = s.Record(ground);
    Recorder* ballLog = s.Record(&ball->gameObject());
    s.Step(60);
    EXPECT_EQ(ballLog->Count("CollisionEnter"), 1);
    EXPECT_GT(ballLog->Count("CollisionStay"), 5);
    EXPECT_EQ(groundLog->Count("CollisionEnter"), 1);
    // The ground sees the ball's velocity relative to itself, opposite to the ball's view.
    EXPECT_GT(groundLog->log[0].relativeVelocity.y, 1.0f);
    // The normal points from the other collider towards the receiver: down for the ground here, up
    // for a ball resting on it.
    EXPECT_LT(groundLog->log[0].normal.y, -0.99f);
    // Thrown upwards, the ball leaves the ground and is still in the air after ten steps, so the
    // exit is the last entry.
    ball->velocity = {0, 10, 0};
    s.Step(10);
    EXPECT_EQ(ballLog->Count("CollisionExit"), 1);
    EXPECT_EQ(ballLog->log.back().what, "CollisionExit");
}

namespace {

// On its first stay with the ground, disables the other ball's collider (whose exit is sent at
// once, from inside this notification), then looks at its own notification again.
class DisablesAnotherOnStay : public engine::Component {
public:
    // Set by the test before stepping; while null, the component does nothing.
    engine::Collider* other = nullptr;
    std::string seenAfter;
    size_t contactsBefore = 0, contactsAfter = 0;
    glm::vec3 normalAfter{0.0f};
    void OnCollisionStay(const engine::Collision& c) override {
        // Once the other collider is disabled this returns early, so the values recorded on the
        // first stay are not overwritten by later ones.
        if (!other || !other->enabled()) return;
        contactsBefore = c.contacts.size();
        other->SetEnabled(false);
        // Read after the nested exit on purpose: if both notifications shared one Collision
        // object, the name, contacts and normal seen here could now be those of b's exit.
        seenAfter = c.gameObject->name;
        contactsAfter = c.contacts.size();
        if (!c.contacts.empty()) normalAfter = c.contacts[0].normal;
    }
};

}  // namespace

TEST(Collision, AnExitSentFromInsideANotificationLeavesThatNotificationAsItWas) {
    Scene s;
    s.StaticBox("ground", {0, -0.5f, 0}, {20, 1, 10});
    // Both balls start exactly resting on the ground, 5 m apart, so each touches only the ground
    // and stays begin soon after the enter.
    Rigidbody* a = s.Ball("a", {0, 0.5f, 0});
    Rigidbody* b = s.Ball("b", {5, 0.5f, 0});
    Recorder* bLog = s.Record(&b->gameObject());
    auto* watcher = a->gameObject().AddComponent<DisablesAnotherOnStay>();
    watcher->other = b->GetComponent<SphereCollider>();
    s.Step(5);
    // An empty name means the stay handler never got past its guard, and the checks below would
    // then prove nothing.
    ASSERT_FALSE(watcher->seenAfter.empty()) << "a stayed on the ground";
    EXPECT_EQ(bLog->Count("CollisionExit"), 1) << "b's exit went out at once";
    EXPECT_EQ(watcher->seenAfter, "ground");
    EXPECT_GT(watcher->contactsBefore, 0u);
    EXPECT_EQ(watcher->contactsAfter, watcher->contactsBefore);
    EXPECT_GT(watcher->normalAfter.y, 0.99f) << "the ground still pushes a up";
}
