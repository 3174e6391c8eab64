// The front screen's ACHIEVEMENTS and LEADERBOARDS buttons bring up their screens, also when the
// main menu is opened directly (as during development, and as the gallery does) instead of
// through start-up, which is what begins the sign-in they go through.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"
#include "engine/services/GameServicesStore.h"
#include "engine/ui/UI.h"
#include "game/corvid-utilities/social/CorvidSocial.h"
#include "game/menus/GameServicesScreen.h"

#include "tests/app/GameFolderFixture.h"

namespace dirtline {
namespace {

struct ServicesButtons : GameFolderFixture {
    std::unique_ptr<engine::GameServicesStore> store;
    void SetUp() override {
        // The game's scenes put the services' screens on the store that is in use.
        store = std::make_unique<engine::GameServicesStore>(":memory:");
        engine::GameServicesStore::Use(store.get());
        SetUpGame("services-buttons");
        // A fresh launch: nothing of the sign-in layer begun.
        CorvidUtilities::Social::CorvidSocial::Reset();
    }
    void TearDown() override {
        rt.reset();
        CorvidUtilities::Social::CorvidSocial::Reset();
        engine::GameServicesStore::Use(nullptr);
        GameFolderFixture::TearDown();
    }
    void Tap(const std::string& path) {
        engine::GameObject* o = engine::GameObject::Find(path);
        ASSERT_NE(o, nullptr) << path;
        const auto corners = o->GetComponent<engine::UIWidget>()->ScreenCorners();
        const glm::vec2 at = (corners[0] + corners[2]) * 0.5f;
        input().Inject(engine::InputEvent::TouchAt(1, engine::InputEvent::TouchDown, at));
        rt->RunFrames(1);
        input().Inject(engine::InputEvent::TouchAt(1, engine::InputEvent::TouchUp, at));
        rt->RunFrames(10);  // the sign-in and the screen answer on the main loop
    }
    static std::string OpenHeading() {
        engine::GameObject* o = engine::GameObject::Find(GameServicesScreen::kObjectName);
        auto* screen = o ? o->GetComponent<GameServicesScreen>() : nullptr;
        return screen ? screen->heading : std::string();
    }
};

TEST_F(ServicesButtons, TheMainMenuOpenedDirectlyStillShowsAchievementsAndLeaderboards) {
    ASSERT_TRUE(rt->LoadSceneNow("Main Menu"));
    rt->RunFrames(150);  // the buttons have slid in
    Tap("GPGS Buttons/Achievements");
    EXPECT_EQ(OpenHeading(), "ACHIEVEMENTS");
    Tap(std::string(GameServicesScreen::kObjectName) + "/Back Button");
    EXPECT_FALSE(GameServicesScreen::IsOpen());
    Tap("GPGS Buttons/Leaderboards");
    EXPECT_EQ(OpenHeading(), "LEADERBOARDS");
}

}  // namespace
}  // namespace dirtline
