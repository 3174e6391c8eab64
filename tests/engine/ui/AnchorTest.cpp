// Anchors place their object again only when the place could have changed.
#include <functional>

#include "UITestSupport.h"

using namespace engine;
using uitest::UIFixture;

TEST_F(UIFixture, AnAnchorMovesOnlyWhenWhatItFollowsChanges) {
    auto* holder = Child("Holder");
    auto* go = Child("Corner", holder);
    auto* anchor = go->AddComponent<UIAnchor>();
    anchor->side = UIAnchor::Side::BottomRight;
    rt.RunFrames(1);
    const glm::vec3 corner(640.0f, -360.0f, 0.0f);
    EXPECT_EQ(go->transform().localPosition(), corner);
    // Nothing changed: the transform is left alone, so nothing downstream sees a move.
    const uint64_t placed = go->transform().version();
    rt.RunFrames(3);
    EXPECT_EQ(go->transform().version(), placed);

    struct Case {
        const char* what;
        std::function<void()> change;
        glm::vec3 expected;  // under the root
    };
    const Case cases[] = {
        {"the screen grows", [] { Screen::width = 1600; }, {800.0f, -360.0f, 0.0f}},
        {"the pixel offset", [&] { anchor->pixelOffset = {-100.0f, 0.0f}; }, {700.0f, -360.0f, 0.0f}},
        {"the side", [&] { anchor->side = UIAnchor::Side::Top; }, {-100.0f, 360.0f, 0.0f}},
        {"someone moves the object", [&] { go->transform().SetLocalPosition({5, 5, 0}); }, {-100.0f, 360.0f, 0.0f}},
        {"someone moves its parent", [&] { holder->transform().SetLocalPosition({50, 0, 0}); }, {-100.0f, 360.0f, 0.0f}},
        {"the relative offset", [&] { anchor->relativeOffset = {0.0f, -0.5f}; }, {-100.0f, 0.0f, 0.0f}},
        // Nothing moves, but the place is now worked out in the new root's units.
        {"a root nearer to it", [&] { holder->AddComponent<UIRoot>(); }, {-50.0f, 0.0f, 0.0f}},
        {"that root's height setting", [&] { holder->GetComponent<UIRoot>()->manualHeight = 360; }, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        c.change();
        rt.RunFrames(1);
        glm::vec3 underRoot = rootObject->transform().InverseTransformPoint(go->transform().position());
        EXPECT_NEAR(underRoot.x, c.expected.x, 1e-3f) << c.what;
        EXPECT_NEAR(underRoot.y, c.expected.y, 1e-3f) << c.what;
    }
    Screen::width = 1280;
}
