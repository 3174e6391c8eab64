// Tweens over time: curves, delays, loop styles, reversing, time scale and finish callbacks.
#include <cmath>

#include "UITestSupport.h"

using namespace engine;
using uitest::UIFixture;

namespace {

// Runs tweens in a headless runtime, counting time in frames of a sixtieth of a second, and checks
// the values they write into transforms and panels. A table of cases covers the shape of the
// movement; the tests after it cover reversing, finish callbacks, stopped time, reuse through
// Begin and moving targets. A tween's first update only starts its clock, so a wait written as 1 +
// 30 frames means half a second of movement. Checks with no frame before them show that a call
// writes its value at once.
constexpr double kFrame = 1.0 / 60.0;

struct TweenCase {
    const char* name;
    UITweener::Method method;
    UITweener::Style style;
    // Counted within seconds, not added to it: a delay of 0.5 with seconds 1.0 leaves 0.5 s of
    // movement, so x is 50.
    float delay;
    // An empty curve leaves the factor as it is. A key's first two numbers are the factor and the
    // output there, so {0.5, 1, ...} puts x at 100 half way.
    TweenCurve curve;
    float seconds;  // real time after the tween's first update
    float expected; // x of a position tween from 0 to 100 over 1 s
};

// GoogleTest builds a new fixture for each row, so a row starts with its own runtime and a tween
// with no past.
class TweenValues : public UIFixture, public ::testing::WithParamInterface<TweenCase> {};

}  // namespace

TEST_P(TweenValues, PositionFollowsTheShapedFactor) {
    const TweenCase& c = GetParam();
    auto* go = Child("Mover");
    auto* t = go->AddComponent<TweenPosition>();
    t->from = {0, 0, 0};
    t->to = {100, 0, 0};
    t->duration = 1.0f;
    t->delay = c.delay;
    t->method = c.method;
    t->style = c.style;
    t->animationCurve = c.curve;
    rt.RunFrames(1);  // the first update starts the clock
    // Rounded, because a quotient just under a whole number would lose a frame if it were only
    // cast: 0.4 s must give 24 frames.
    rt.RunFrames(static_cast<int>(std::lround(c.seconds / kFrame)));
    // A linear tween moves 100 / 60 = 1.67 units a frame, so while it moves, being one frame out
    // already breaks the 0.3 tolerance.
    EXPECT_NEAR(go->transform().localPosition().x, c.expected, 0.3f) << c.name;
}

// Past 1 s the styles part: at 1.25 s ping-pong folds back to 0.75 and loop wraps to 0.25, while
// once holds 100. At 2.25 s ping-pong is on its third leg, outward again, at 0.25.
INSTANTIATE_TEST_SUITE_P(
    Table, TweenValues,
    ::testing::Values(
        TweenCase{"linear half way", UITweener::Method::Linear, UITweener::Style::Once, 0, {}, 0.5f, 50.0f},
        TweenCase{"ease in half way", UITweener::Method::EaseIn, UITweener::Style::Once, 0, {}, 0.5f, 29.289f},
        TweenCase{"ease out half way", UITweener::Method::EaseOut, UITweener::Style::Once, 0, {}, 0.5f, 70.711f},
        TweenCase{"ease in-out at a quarter", UITweener::Method::EaseInOut, UITweener::Style::Once, 0, {}, 0.25f, 9.085f},
        TweenCase{"key curve peak", UITweener::Method::Linear, UITweener::Style::Once, 0,
                  TweenCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}), 0.5f, 100.0f},
        TweenCase{"key curve between keys", UITweener::Method::Linear, UITweener::Style::Once, 0,
                  TweenCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}), 0.25f, 50.0f},
        TweenCase{"still waiting out its delay", UITweener::Method::Linear, UITweener::Style::Once, 0.5f, {}, 0.4f, 0.0f},
        TweenCase{"after its delay", UITweener::Method::Linear, UITweener::Style::Once, 0.5f, {}, 1.0f, 50.0f},
        TweenCase{"ping-pong on the way back", UITweener::Method::Linear, UITweener::Style::PingPong, 0, {}, 1.25f, 75.0f},
        TweenCase{"ping-pong second trip out", UITweener::Method::Linear, UITweener::Style::PingPong, 0, {}, 2.25f, 25.0f},
        TweenCase{"loop starts over", UITweener::Method::Linear, UITweener::Style::Loop, 0, {}, 1.25f, 25.0f},
        TweenCase{"once stays at the end", UITweener::Method::Linear, UITweener::Style::Once, 0, {}, 3.0f, 100.0f}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores and must be unique, so two rows
        // must not differ in punctuation alone. "ease in-out at a quarter" becomes
        // "ease_in_out_at_a_quarter".
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(UIFixture, ReverseFromTheMiddleReturnsAndFinishesOnce) {
    auto* go = Child("Mover");
    auto* t = go->AddComponent<TweenPosition>();
    t->to = {100, 0, 0};
    int finished = 0;
    t->AddOnFinished([&] { ++finished; });
    // The duration is left at its default, which these numbers take to be 1 s: 30 frames after the
    // first give 0.5.
    rt.RunFrames(1 + 30);  // half way
    EXPECT_NEAR(t->tweenFactor(), 0.5f, 0.01f);
    t->PlayReverse();
    // Reversing keeps the factor reached: 0.5 less 15 / 60 is 0.25, so x is 25 and nothing has
    // finished yet.
    rt.RunFrames(15);
    EXPECT_NEAR(go->transform().localPosition().x, 25.0f, 0.5f);
    EXPECT_EQ(finished, 0);
    // Only 15 more frames are needed to reach the start; the others show that the factor stops at
    // 0 and that arriving there counts as a finish.
    rt.RunFrames(30);
    EXPECT_FLOAT_EQ(go->transform().localPosition().x, 0.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(t->enabled());
    rt.RunFrames(30);
    EXPECT_EQ(finished, 1);  // a finished tween stays finished
}

TEST_F(UIFixture, OneShotAndSelfRemovingCallbacksRunOnlyOnce) {
    auto* go = Child("Card");
    auto* t = go->AddComponent<TweenAlpha>();
    go->AddComponent<UISprite>()->spriteName = "white";
    t->from = 0;
    t->to = 1;
    t->duration = 0.2f;
    int everyTime = 0, oneShot = 0, selfRemoving = 0;
    t->AddOnFinished([&] { ++everyTime; });
    t->AddOnFinished([&] { ++oneShot; }, true);
    // The name is the handle for removal. This callback removes itself while the finish is still
    // being announced, so the tween must cope with its list changing during the calls.
    t->AddOnFinished(
        [&] {
            ++selfRemoving;
            t->RemoveOnFinished("FinishTransition");
        },
        false, "FinishTransition");
    // The fade takes 0.2 s, or 12 frames after the first, so 20 frames are enough for one finish
    // and, with style Once, no more than one.
    rt.RunFrames(20);
    t->ResetToBeginning();
    t->PlayForward();
    rt.RunFrames(20);
    EXPECT_EQ(everyTime, 2);
    EXPECT_EQ(oneShot, 1);
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_FALSE(t->HasOnFinished("FinishTransition"));
    // Counts finishes, not calls: the two finishes made four calls, two of everyTime and one of
    // each other callback.
    EXPECT_EQ(t->finishCount(), 2);
}

TEST_F(UIFixture, RealTimeTweensRunWhileTimeIsStoppedAndScaledOnesWait) {
    auto* a = Child("Real")->AddComponent<TweenScale>();
    auto* b = Child("Scaled")->AddComponent<TweenScale>();
    for (auto* t : {a, b}) {
        t->from = glm::vec3(1);
        t->to = glm::vec3(2);
        t->duration = 0.5f;
    }
    // The other tween keeps the default, which ignores the time scale.
    b->ignoreTimeScale = false;
    Time::timeScale = 0.0f;
    rt.RunFrames(1 + 15);
    EXPECT_NEAR(a->transform().localScale().x, 1.5f, 0.01f);
    EXPECT_FLOAT_EQ(b->transform().localScale().x, 1.0f);
    Time::timeScale = 1.0f;
    rt.RunFrames(15);
    // The scaled tween had its first update while time stood still, so these 15 frames all count:
    // 0.25 s of 0.5 s gives 1.5. One frame less would give 1.467, outside the tolerance.
    EXPECT_NEAR(b->transform().localScale().x, 1.5f, 0.02f);
}

TEST_F(UIFixture, BeginReusesTheTweenAndHonoursADelaySetAfterIt) {
    auto* card = Child("Trick Sprite");
    card->transform().SetLocalPosition({0, 800, 0});
    auto* t = TweenPosition::Begin(*card, 0.3f, {0, 20, 0});
    // No frame has run since Begin, so the delay still applies to this move.
    t->delay = 0.2f;
    rt.RunFrames(1 + 12);  // 0.2 s: the delay has just run out
    EXPECT_NEAR(card->transform().localPosition().y, 800.0f, 0.5f);
    rt.RunFrames(9);  // 0.15 s of the 0.3 s move
    // Half of the move from 800 to 20: (800 + 20) / 2 = 410.
    EXPECT_NEAR(card->transform().localPosition().y, 410.0f, 2.0f);
    rt.RunFrames(20);
    EXPECT_FLOAT_EQ(card->transform().localPosition().y, 20.0f);
    // A second Begin reuses the component and starts from where the object is.
    auto* again = TweenPosition::Begin(*card, 0.0f, {0, 0, 0});
    EXPECT_EQ(again, t);
    EXPECT_EQ(card->GetComponents<TweenPosition>().size(), 1u);
    EXPECT_FLOAT_EQ(card->transform().localPosition().y, 0.0f);  // no duration: there at once
    EXPECT_FALSE(again->enabled());
}

TEST_F(UIFixture, PulseCreatedAtRunTimeSwingsBackAndForthUntilSwitchedOff) {
    auto* dot = Child("dot");
    auto* pulse = dot->AddComponent<TweenScale>();
    // Switched off before a frame runs; otherwise the first update would start the clock.
    pulse->SetEnabled(false);
    pulse->from = glm::vec3(1);
    pulse->to = {0.5f, 0.5f, 1.0f};
    pulse->duration = 0.7f;
    pulse->style = UITweener::Style::PingPong;
    rt.RunFrames(30);
    EXPECT_FLOAT_EQ(dot->transform().localScale().x, 1.0f);  // created switched off
    pulse->SetEnabled(true);                                  // enabling runs it
    rt.RunFrames(1 + 42);                                     // 0.7 s: fully shrunk
    EXPECT_NEAR(dot->transform().localScale().x, 0.5f, 0.01f);
    rt.RunFrames(21);                                         // half way back
    EXPECT_NEAR(dot->transform().localScale().x, 0.75f, 0.01f);
    EXPECT_TRUE(pulse->enabled());
    // The pulse is on its way back here, yet the reset is expected to give the from value. Only a
    // tween reversed by Toggle or PlayReverse has its beginning at the other end.
    pulse->ResetToBeginning();
    pulse->SetEnabled(false);
    EXPECT_FLOAT_EQ(dot->transform().localScale().x, 1.0f);
}

TEST_F(UIFixture, ToggleTurnsBackAndResetPutsTheStartValue) {
    auto* go = Child("Panel");
    auto* panel = go->AddComponent<UIPanel>();
    auto* t = go->AddComponent<TweenAlpha>();
    t->from = 0;
    t->to = 1;
    t->duration = 1;
    rt.RunFrames(1 + 30);
    EXPECT_NEAR(panel->alpha, 0.5f, 0.01f);
    t->Toggle();
    EXPECT_EQ(t->direction(), UITweener::Direction::Reverse);
    rt.RunFrames(15);
    EXPECT_NEAR(panel->alpha, 0.25f, 0.01f);
    t->ResetToBeginning();  // reversed: its beginning is the end value
    EXPECT_FLOAT_EQ(panel->alpha, 1.0f);
    // The direction must change before the reset; in the other order the reset would put the end
    // value 1 again.
    t->PlayForward();
    t->ResetToBeginning();
    EXPECT_FLOAT_EQ(panel->alpha, 0.0f);
}

TEST_F(UIFixture, TransformTweenFollowsADestinationChangedOnTheWay) {
    auto* a = Child("Start Marker");
    auto* b = Child("End Marker");
    auto* c = Child("Other Marker");
    a->transform().SetLocalPosition({0, 0, 0});
    b->transform().SetLocalPosition({100, 0, 0});
    b->transform().SetLocalScale({2, 2, 2});
    c->transform().SetLocalPosition({0, 200, 0});
    auto* go = Child("Pause Buttons");
    auto* t = go->AddComponent<TweenTransform>();
    t->from = &a->transform();
    t->to = &b->transform();
    t->duration = 1;
    rt.RunFrames(1 + 30);
    EXPECT_NEAR(go->transform().localPosition().x, 50.0f, 0.5f);
    EXPECT_NEAR(go->transform().localScale().x, 1.5f, 0.01f);
    // Both ends are read anew at each update, so the position is worked out afresh between the
    // start and the new destination: x drops from 50 to 0 in one frame instead of drifting there.
    t->to = &c->transform();
    rt.RunFrames(1);
    glm::vec3 p = go->transform().localPosition();
    // Measured against the current factor, since the tween keeps its progress when the destination
    // changes: about 31 / 60, so y is near 103.
    EXPECT_NEAR(p.y, 200.0f * t->tweenFactor(), 0.5f);
    EXPECT_NEAR(p.x, 0.0f, 0.01f);
    // Begin without a from starts where the object stands.
    go->transform().SetLocalPosition({-50, 0, 0});
    TweenTransform::Begin(*go, 1.0f, &b->transform());
    // Half way from -50 to 100 is 25.
    rt.RunFrames(1 + 30);
    EXPECT_NEAR(go->transform().localPosition().x, 25.0f, 0.5f);
}
