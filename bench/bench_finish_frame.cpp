// The disk work a level finish asks of the main loop, on its own: the game data save with its
// cloud copy (a saved game committed to the game-services store), two achievement reports and
// a leaderboard score (answered from the store's queue, as the next frame delivers them), and
// the preference save of the review counters. Argument 0 writes the files on the main loop as
// each save asks (the synchronous writer); 1 goes through the background writer the game runs
// with. main_thread_ms is the main loop's time for one finish; what lands afterwards on the
// writer's thread is waited for outside the timing, before the next finish.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "bench/TempDataFolder.h"
#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/services/GameServicesStore.h"
#include "game/savedata/GameData.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameBudget = 0.004;  // seconds of disk work one frame may spend

// The cloud copy as a saved game of the local store: open, then commit, each answered from the queue.
class StoreCloud : public dirtline::GameDataCloud {
public:
    explicit StoreCloud(engine::GameServicesStore& store) : store_(store) {}
    void SetTotalPlayTime(float seconds) override { played_ = seconds; }
    void SaveData(const std::string& name, const std::string& bytes, std::function<void(bool)> done) override {
        store_.savedGames().OpenWithAutomaticConflictResolution(
            name, engine::SavedGameConflictStrategy::UseLongestPlaytime,
            [this, bytes, done](engine::GameServicesStatus status, engine::SavedGameMetadata game) {
                if (status != engine::GameServicesStatus::Success) return done(false);
                store_.savedGames().CommitUpdate(game, {played_, std::nullopt}, bytes,
                                                 [done](engine::GameServicesStatus s, engine::SavedGameMetadata) {
                                                     done(s == engine::GameServicesStatus::Success);
                                                 });
            });
    }
    void LoadGameData(const std::string&, std::function<void(std::optional<std::string>)> done) override {
        done(std::nullopt);
    }

private:
    engine::GameServicesStore& store_;
    float played_ = 0.0f;
};

void BM_FinishFrameDiskWork(benchmark::State& state) {
    bench::TempDataFolder data("finish");
    std::unique_ptr<engine::BackgroundWriter> writer;
    if (state.range(0) != 0) {
        writer = std::make_unique<engine::BackgroundWriter>(engine::BackgroundWriter::Mode::Background);
        engine::BackgroundWriter::Use(writer.get());
    }
    engine::GameServicesStore store(
        engine::DataFolder::PathOf(data.folder.string(), engine::GameServicesStore::FileName));
    engine::GameServicesStore::Use(&store);
    store.achievements().DefineAchievements({{"runs", "Runs", ""}, {"streak", "Streak", ""}});
    bool signedIn = false;
    store.signIn().SignIn([&](engine::GameServicesStatus s) { signedIn = s == engine::GameServicesStatus::Success; });
    store.DeliverPending();
    if (!signedIn) {
        state.SkipWithError("the local player could not sign in");
        return;
    }
    StoreCloud cloud(store);
    dirtline::GameData::Main() = dirtline::GameData{};
    dirtline::GameData::cloud = &cloud;
    engine::PlayerPrefs::SetInt("HasTransferredPlayerPrefs", 0);

    int runs = 0, saved = 0, over = 0;
    double worst = 0.0, total = 0.0;
    for (auto _ : state) {
        ++runs;
        const auto t0 = Clock::now();
        dirtline::GameData::Main().SetInt("numRunsCompleted", runs);
        dirtline::GameData::Save([&](bool ok) { saved += ok ? 1 : 0; });
        store.achievements().ReportProgress("runs", runs * 0.2);
        store.achievements().ReportProgress("streak", runs * 0.02);
        store.leaderboards().SubmitScore("level_1", 1000 + runs);
        engine::PlayerPrefs::SetInt("corvidReview_launchCount", runs);
        engine::PlayerPrefs::Save();
        // The next frames deliver the store's answers (the saved game is opened, then committed).
        while (store.DeliverPending() > 0) {
        }
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        worst = std::max(worst, wall);
        if (wall > kFrameBudget) ++over;
        total += wall;
        state.PauseTiming();
        if (writer) writer->Flush();
        while (store.DeliverPending() > 0) {
        }
        state.ResumeTiming();
    }
    dirtline::GameData::cloud = nullptr;
    engine::GameServicesStore::Use(nullptr);
    state.counters["main_thread_ms"] = runs > 0 ? 1e3 * total / runs : 0.0;
    state.counters["worst_main_thread_ms"] = 1e3 * worst;
    state.counters["finishes_over_4ms"] = static_cast<double>(over) / std::max(runs, 1);  // a share
    state.counters["saved"] = runs > 0 ? static_cast<double>(saved) / runs : 0.0;  // 1 when every save landed
}
BENCHMARK(BM_FinishFrameDiskWork)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
