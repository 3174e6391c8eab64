/*
 * Connects the buttons' messages to the recorder, the player and the replay library. Install makes
 * the services and one lasting object; its constructor registers the message names, and Awake
 * hangs the viewer on the player's callbacks. A watch request finds a run, picks the frame to open
 * on and hands both to the player with PlaySoon, while the outcome is told through Say, the log or
 * lastMessage.
 */
#include "game/replay/ReplayControls.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/hud/UIController.h"
#include "game/progression/GameManager.h"
#include "game/replay/GhostSpawner.h"
#include "game/replay/ReplayCheck.h"
#include "game/replay/ReplayLibrary.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/ReplayRecorder.h"

namespace dirtline {

namespace {
// A replay of the last attempt opens a second before it, on the approach.
constexpr int kLeadInFrames = 60;
}  // namespace

void ReplayControls::Install(engine::Runtime& runtime) {
    runtime.Service<ReplayRecorder>();
    runtime.Service<ReplayPlayer>();
    runtime.Service<GhostSpawner>();
    // The object outlives scene loads, so a later call finds it and stops here instead of adding a
    // second one that would take over the player's callbacks.
    if (runtime.Find("Replays")) return;
    runtime.BeginBatch();
    engine::GameObject* o = runtime.CreateObject("Replays");
    runtime.DontDestroyOnLoad(o);
    o->AddComponent<ReplayControls>();
    runtime.EndBatch();
}

ReplayControls::ReplayControls() {
    Answers("WatchLastRun", &ReplayControls::WatchLastRun);
    Answers("SaveCurrentRun", &ReplayControls::SaveCurrentRun);
    Answers("WatchBestRun", &ReplayControls::WatchBestRun);
}

void ReplayControls::Awake() {
    auto& player = runtime().Service<ReplayPlayer>();
    viewer_ = std::make_unique<ReplayViewer>(player);
    ReplayViewer* viewer = viewer_.get();
    // The lambdas hold plain pointers to the viewer and to this component, so they may stay set
    // only while both live; OnDestroy empties them. Whether the player is headless is asked at
    // each opening, not once here.
    player.onLevelOpened = [viewer](engine::Runtime& rt) {
        if (!rt.FindService<ReplayPlayer>()->headless) viewer->Build(rt);
    };
    player.onDriven = [viewer] { viewer->Refresh(); };
    player.onLeft = [viewer, this] { viewer->Remove(runtime()); };
    player.onLiveInput = [viewer, this](const std::vector<engine::InputEvent>& live) { viewer->Handle(runtime(), live); };
}

void ReplayControls::OnDestroy() {
    // FindService is used so that teardown does not make a player just to clear it.
    if (auto* player = runtime().FindService<ReplayPlayer>()) {
        player->onLevelOpened = {};
        player->onLiveInput = {};
        player->onDriven = {};
        player->onLeft = {};
    }
}

void ReplayControls::Say(const std::string& text) {
    lastMessage = text;
    engine::Log::Info("Replay", text);
    if (engine::GameObject* ui = runtime().Find("UI Root"))
        if (auto* c = ui->GetComponent<UIController>()) c->TopTextTweenIn(text, 0.0f);
}

void ReplayControls::WatchLastRun() {
    auto* recorder = runtime().FindService<ReplayRecorder>();
    auto run = recorder ? recorder->CurrentRun() : std::nullopt;
    if (!run || run->frames.empty()) {
        Say("Nothing to replay yet!");
        return;
    }
    // An attempt starting at frame 200 opens at 140; one starting at frame 30 would give -30 and
    // opens at 0. This is worked out before the run is moved into the shared pointer below.
    const int from = std::max(0, run->attemptStartFrame - kLeadInFrames);
    runtime().Service<ReplayPlayer>().PlaySoon(std::make_shared<Replay>(std::move(*run)), ReplayPlayer::After::ReturnToRun,
                                               from);
}

void ReplayControls::SaveCurrentRun() {
    auto* recorder = runtime().FindService<ReplayRecorder>();
    std::string error;
    const std::string path = recorder ? recorder->SaveCurrentRun(error) : std::string();
    if (path.empty()) {
        engine::Log::Error("Replay", "cannot save the run: " + (recorder ? error : std::string("no recorder")));
        Say("Run not saved!");
        return;
    }
    engine::Log::Info("Replay", "run saved as " + path);
    Say("Run saved!");
}

void ReplayControls::WatchBestRun(std::string levelKey) {
    std::string error;
    // The best time is tried only when the best score gives no playable replay.
    auto best = ReplayLibrary::LoadPlayable(ReplayLibrary::BestScorePath(levelKey), error);
    if (!best) best = ReplayLibrary::LoadPlayable(ReplayLibrary::BestTimePath(levelKey), error);
    if (!best) {
        if (!error.empty()) engine::Log::Warning("Replay", error);
        lastMessage = "No best run yet";
        return;
    }
    // The level and its challenges are set from the replay's own scene, and before best is moved
    // away below.
    if (GameManager* gm = GameManager::Instance) {
        gm->levelIdentifier = ReplayCheck::LevelKey(best->levelScene);
        gm->SetCurrentChallenges(gm->levelIdentifier);
    }
    const int from = std::max(0, best->attemptStartFrame - kLeadInFrames);
    runtime().Service<ReplayPlayer>().PlaySoon(std::make_shared<Replay>(std::move(*best)), ReplayPlayer::After::ReturnToMenu,
                                               from);
}

}  // namespace dirtline
