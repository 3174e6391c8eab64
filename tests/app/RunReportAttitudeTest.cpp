// The run report's attitude of the bike, which bots steer by: its pitch (nose up positive), its
// contacts and its trick flags, sampled along a pumped ride of the test track.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "app/LaunchOptions.h"
#include "engine/platform/FileIO.h"

namespace dirtline {
namespace {

namespace fs = std::filesystem;

// Each pass plays the ride again from its start, ten frames longer than the last, and reads the
// report left when it ends: 32 runs sample the ride at frames 20, 30 and so on up to 330.
TEST(RunReportAttitude, PitchFollowsTheGroundAndTheContactsClearInTheAir) {
    const fs::path dir = fs::temp_directory_path() / ("dirtline-attitude-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The unnamed stream closes at the end of this statement, so the script is written out before
    // the first run opens it. Pump is never released in it.
    std::ofstream(dir / "ride.txt") << "0.1 press Pump\n";
    // Each flag needs just one sample to set it. They are checked after the loop because the
    // checks inside are conditional and would pass unnoticed if no sample ever met their
    // conditions.
    bool flatLevel = false, upTheKicker = false, airborne = false;
    for (int frames = 20; frames <= 330; frames += 10) {
        LaunchOptions o;
        o.headless = true;
        o.dataDir = (dir / "data").string();
        o.level = "test_track";
        o.inputFile = (dir / "ride.txt").string();
        o.frames = frames;
        o.reportFile = (dir / "report.json").string();
        ASSERT_EQ(RunGame(o), 0);
        const auto report = nlohmann::json::parse(*engine::FileIO::ReadWholeFile(o.reportFile));
        const auto& p = report["player"];
        const auto& c = p["contacts"];
        const double x = p["position"][0].get<double>(), pitch = p["pitch"].get<double>();
        const bool down = c["frontWheel"].get<bool>() && c["backWheel"].get<bool>();
        EXPECT_GT(report["timeScale"].get<double>(), 0.0);
        EXPECT_LE(report["timeScale"].get<double>(), 1.0);
        if (down && x < 8.0) {
            // The start flat is level.
            EXPECT_LT(std::abs(pitch), 2.0) << "frame " << frames;
            flatLevel = true;
        }
        if (down && x > 30.0 && x < 38.0 && pitch > 10.0) upTheKicker = true;  // the kicker's face, nose up
        if (!c["frontWheel"].get<bool>() && !c["backWheel"].get<bool>() && !c["frontPeg"].get<bool>() &&
            !c["backPeg"].get<bool>() && p["canTrick"].get<bool>())
            airborne = true;
        // Holds for every sample with both wheels down, wherever the bike is; with just one wheel
        // touching, canTrick is left unchecked.
        if (down) {
            EXPECT_FALSE(p["canTrick"].get<bool>()) << "frame " << frames;
        }
    }
    EXPECT_TRUE(flatLevel);
    EXPECT_TRUE(upTheKicker) << "climbing the kicker pitches the nose up";
    EXPECT_TRUE(airborne) << "off the kicker all four contacts clear and tricks open";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace dirtline
