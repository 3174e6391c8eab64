// The ghost of the best run in a level ridden headless: a finish keeps the rider's path with the
// best time, the next ride of the level has a see-through rider and bike on that path (exactly on
// the rider when the same run is ridden again), the finish says the time gained or lost, the
// option turns it off, and the ghost changes nothing of the run: its report is the same, byte for
// byte, with and without one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>

#include "app/RunReport.h"
#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UILabel.h"
#include "game/hud/UIController.h"
#include "game/replay/GhostSpawner.h"
#include "game/replay/ReplayControls.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayLibrary.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/RiderGhost.h"
#include "game/replay/RiderPose.h"
#include "game/riding/bikeState.h"
#include "game/savedata/GameData.h"
#include "game/savedata/StorageKeys.h"
#include "game/scenes/DirectLevel.h"
#include "game/scenes/GameScenes.h"

#include "tests/app/GameFolderFixture.h"

namespace dirtline {
namespace {

namespace fs = std::filesystem;

struct GhostRide : GameFolderFixture {
    void SetUp() override {
        SetUpGame("ghost", false);
    }
    // A fresh game on the same data folder, in the test track.
    void Open() {
        rt.reset();
        rt = std::make_unique<engine::Runtime>();
        RegisterGameScenes(*rt);
        ReplayControls::Install(*rt);
        PrepareDirectLevel(*rt, "test_track");
        ASSERT_TRUE(rt->LoadSceneNow("test_track"));
    }
    bikeState* bike() { return rt->Find("2. Player")->GetComponent<bikeState>(); }
    RiderGhost* ghost() { return rt->Service<GhostSpawner>().ghost(); }
    std::string TopText() {
        auto* ui = rt->Find("UI Root")->GetComponent<UIController>();
        return ui && ui->topTextLabel ? ui->topTextLabel->text : std::string();
    }

    // A rider that pumps whenever slower than pace (m/s) until half a second past the finish;
    // each frame's hook runs after the frame.
    template <class Hook> void RidePaced(float pace, Hook&& hook) {
        auto& input = rt->Service<engine::InputSystem>();
        engine::GameObject* player = rt->Find("2. Player");
        auto* body = player->GetComponent<engine::Rigidbody>();
        bool pumping = false;
        int after = 0;
        for (int f = 0; f < 60 * 90 && after < ReplayRecorder::kSettleFrames + 60 && !bike()->hasCrashed; ++f) {
            const bool want = body->velocity.x < pace || !bike()->isActive;
            if (want != pumping) input.Inject(want ? engine::InputEvent::Press("Pump") : engine::InputEvent::Release("Pump"));
            pumping = want;
            DriveFrame(*rt, 1.0 / 60.0);
            hook();
            if (bike()->hasFinishedLevel) ++after;
        }
        ASSERT_TRUE(bike()->hasFinishedLevel) << "the paced rider reaches the finish";
    }
    // The option as the options screen keeps it: in the game data, saved.
    void SetGhostOption(bool on) {
        GameData::Main().SetInt(StorageKeys::ghostEnabled, on ? 1 : 0);
        std::string bytes;
        ASSERT_TRUE(GameData::TrySaveLocalData({}, bytes));
        engine::BackgroundWriter::Main().Flush();
    }
    void RidePaced(float pace) {
        RidePaced(pace, [] {});
    }
    std::optional<Replay> Best() {
        std::string error;
        auto best = ReplayFile::Load(ReplayLibrary::BestTimePath("test_track"), error);
        EXPECT_TRUE(best) << error;
        return best;
    }
};

TEST_F(GhostRide, AFinishKeepsTheRidersPathThroughTheAttemptBesideTheBestTime) {
    Open();
    EXPECT_EQ(ghost(), nullptr) << "no best yet, so no ghost";
    RidePaced(12.0f);
    auto best = Best();
    ASSERT_TRUE(best);
    const RiderPath& path = best->path;
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.parts, RiderPose::PartNames());
    EXPECT_EQ(path.poses.size(), path.frameCount() * path.parts.size());
    EXPECT_EQ(path.times.front(), 0.0f) << "the path starts with the attempt";
    for (size_t i = 1; i < path.frameCount(); ++i) ASSERT_GT(path.times[i], path.times[i - 1]) << i;
    // It runs from the attempt's first frame to the frame the run was kept, half a second past the finish.
    EXPECT_EQ(path.frameCount(), best->frames.size() - static_cast<size_t>(best->attemptStartFrame));
    EXPECT_NEAR(path.times.back(), best->result.time + ReplayRecorder::kSettleFrames / 60.0, 0.05);
    // And it goes where the bike went: from the start to past the end x the run reached.
    const PartPose* last = path.Frame(path.frameCount() - 1);
    EXPECT_NEAR(last[0].position.x, best->result.endX, 1.5f);
    EXPECT_GT(last[0].position.x - path.Frame(0)[0].position.x, 20.0f);
}

TEST_F(GhostRide, TheSameRunRiddenAgainHasItsGhostOnTheRiderAndATieAtTheFinish) {
    Open();
    RidePaced(12.0f);
    Open();
    RiderGhost* g = ghost();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->visible());
    // Drawn and nothing more: see-through copies of the rig's pieces, no body, no collider.
    engine::GameObject& ghostObject = g->gameObject();
    EXPECT_TRUE(ghostObject.GetComponentsInChildren<engine::Collider>(true).empty());
    EXPECT_TRUE(ghostObject.GetComponentsInChildren<engine::Rigidbody>(true).empty());
    const auto drawn = ghostObject.GetComponentsInChildren<engine::MeshRenderer>(true);
    EXPECT_EQ(drawn.size(), rt->Find("2. Player")->GetComponentsInChildren<engine::MeshRenderer>(true).size());
    for (const engine::MeshRenderer* r : drawn) {
        ASSERT_FALSE(r->sharedMaterials.empty());
        EXPECT_TRUE(r->sharedMaterials[0]->transparent) << r->gameObject().name;
        EXPECT_LT(r->sharedMaterials[0]->color().w, 0.5f) << r->gameObject().name;
    }

    engine::Transform* frame = RiderPose::FindPart(rt->Find("2. Player")->transform(), "bike_mdl:Frame");
    engine::Transform* ghostFrame = RiderPose::FindPart(ghostObject.transform(), "Ghost bike_mdl:Frame");
    engine::Transform* head = RiderPose::FindPart(rt->Find("2. Player")->transform(), "Head");
    engine::Transform* ghostHead = RiderPose::FindPart(ghostObject.transform(), "Ghost Head");
    ASSERT_TRUE(frame && ghostFrame && head && ghostHead);
    float worst = 0.0f, farthest = 0.0f;
    std::set<std::string> shown;
    const float pathEnd = Best()->path.times.back();
    RidePaced(12.0f, [&] {
        shown.insert(TopText());
        // Past the end of the path (kept half a second after the finish) the ghost stands still.
        if (!bike()->isActive || g->ghostTime() > pathEnd) return;
        worst = std::max({worst, glm::distance(frame->position(), ghostFrame->position()),
                          glm::distance(head->position(), ghostHead->position())});
        farthest = std::max(farthest, ghostFrame->position().x);
    });
    for (int f = 0; f < 60 * 3; ++f) {
        DriveFrame(*rt, 1.0 / 60.0);
        shown.insert(TopText());
    }
    EXPECT_LT(worst, 1e-3f) << "the same inputs ride the same path, and the ghost is drawn on it";
    EXPECT_GT(farthest, 20.0f) << "the ghost went along the track";
    EXPECT_EQ(g->lastMessage, "0.00 s on your best");
    EXPECT_TRUE(shown.count(g->lastMessage)) << "said through the in-level screen's top text";
}

TEST_F(GhostRide, ASlowerRunIsToldHowMuchItLostAndAFasterOneHowMuchItGained) {
    Open();
    RidePaced(12.0f);
    const double best = Best()->result.time;
    Open();
    RidePaced(9.0f);
    auto slower = rt->Service<ReplayRecorder>().CurrentRun();
    ASSERT_TRUE(slower && slower->result.finished);
    ASSERT_GT(slower->result.time, best + 0.05);
    // The ghost's clock and the recorder's agree on the run's time.
    EXPECT_EQ(ghost()->lastMessage, RiderGhost::GainText(slower->result.time, best));
    EXPECT_EQ(ghost()->lastMessage.front(), '+');

    const struct {
        double run, best;
        const char* says;
    } cases[] = {
        {31.30, 31.72, "-0.42 s on your best"},
        {40.004, 38.0, "+2.00 s on your best"},
        {12.3456, 12.3412, "0.00 s on your best"},
        {9.995, 10.0, "-0.01 s on your best"},
    };
    for (const auto& c : cases) EXPECT_EQ(RiderGhost::GainText(c.run, c.best), c.says) << c.run << " " << c.best;
}

TEST_F(GhostRide, TheOptionTurnsTheGhostOff) {
    Open();
    RidePaced(12.0f);
    SetGhostOption(false);
    Open();
    EXPECT_EQ(ghost(), nullptr);
    SetGhostOption(true);
    Open();
    EXPECT_NE(ghost(), nullptr);
}

TEST_F(GhostRide, ARunsReportIsByteIdenticalWithAndWithoutAGhost) {
    Open();
    RidePaced(12.0f);
    // The same scripted run, once racing the ghost and once with it turned off.
    auto report = [&](bool withGhost) {
        SetGhostOption(withGhost);
        Open();
        EXPECT_EQ(ghost() != nullptr, withGhost);
        rt->Service<ReplayRecorder>().keepBests = false;
        RunReport r;
        auto& input = rt->Service<engine::InputSystem>();
        for (int f = 0; f < 60 * 20; ++f) {
            if (f == 5) input.Inject(engine::InputEvent::Press("Pump"));
            if (f == 200) input.Inject(engine::InputEvent::Release("Pump"));
            if (f == 240) input.Inject(engine::InputEvent::Press("Pump"));
            if (f == 300) input.Inject(engine::InputEvent::Tilt(0.4f));
            if (f == 360) input.Inject(engine::InputEvent::Tilt(0.0f));
            DriveFrame(*rt, 1.0 / 60.0);
            r.Sample(*rt);
        }
        const std::string file = (dir / (withGhost ? "with.json" : "without.json")).string();
        std::string error;
        EXPECT_TRUE(r.Write(file, *rt, error)) << error;
        return engine::FileIO::ReadWholeFile(file).value_or("");
    };
    const std::string with = report(true), without = report(false);
    ASSERT_FALSE(with.empty());
    EXPECT_NE(with.find("\"start\""), std::string::npos) << with;
    EXPECT_EQ(with, without);
}

TEST_F(GhostRide, NoGhostWhileAReplayPlays) {
    Open();
    RidePaced(12.0f);
    auto best = Best();
    ASSERT_TRUE(best);
    rt->Service<ReplayRecorder>().keepBests = false;
    rt->Service<ReplayPlayer>().headless = true;
    rt->Service<ReplayPlayer>().Play(std::make_shared<const Replay>(*best), ReplayPlayer::After::ReturnToMenu);
    DriveFrame(*rt, 1.0 / 60.0);
    EXPECT_TRUE(rt->Service<ReplayPlayer>().active());
    EXPECT_EQ(ghost(), nullptr);
}

}  // namespace
}  // namespace dirtline
