// The scene dressing that follows the device and the player's progress: the menu backdrop by
// the furthest world open, the shadow distance by the camera and the graphics quality, the
// atlas by the window's pixel size, and static batching at the start of a scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/ui/AtlasCache.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UISystem.h"
#include "game/dressing/MainMenuShadowAdjust.h"
#include "game/dressing/ShadowDistanceAdjuster.h"
#include "game/dressing/atlasSwitcher.h"
#include "game/dressing/menu_background_controller.h"
#include "game/dressing/runtimeCombine.h"
#include "game/savedata/GameData.h"
#include "game/savedata/StorageKeys.h"

namespace dirtline {
namespace {

// Runs game components in a real runtime on a preference file of its own. Game data, screen size
// and the log echo are global, so TearDown puts them back for the next test.
struct Dressing : ::testing::Test {
    engine::Runtime rt;
    std::filesystem::path folder;
    std::unique_ptr<engine::PreferenceStore> prefs;

    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        folder = std::filesystem::temp_directory_path() /
                 ("dirtline-dressing-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        prefs = std::make_unique<engine::PreferenceStore>((folder / "prefs.json").string());
        engine::PlayerPrefs::Use(prefs.get());
        GameData::Main() = GameData{};
    }
    // No progress at all: the game data and the preferences it writes through to.
    void Fresh() {
        // The global pointer is lifted first, because assigning prefs below destroys the store it
        // points to.
        engine::PlayerPrefs::Use(nullptr);
        std::filesystem::remove(folder / "prefs.json");
        prefs = std::make_unique<engine::PreferenceStore>((folder / "prefs.json").string());
        engine::PlayerPrefs::Use(prefs.get());
        GameData::Main() = GameData{};
    }
    void TearDown() override {
        GameData::Main() = GameData{};
        engine::PlayerPrefs::Use(nullptr);
        std::filesystem::remove_all(folder);
        // The screen size is static and the atlas tests change it. 1280 x 720 is a size that takes
        // the small atlas.
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        engine::Log::SetEchoToStderr(true);
    }
};

TEST_F(Dressing, TheMenuBackdropFollowsTheFurthestWorldOpen) {
    struct Case {
        std::vector<int> open;
        int backdrop;
        const char* name;
    };
    // The highest open world decides, not how many are open: world 4 alone gives the same backdrop
    // as 2, 3 and 4 together. With nothing open, or with world 5 open, it is backdrop 1.
    const Case cases[] = {{{}, 1, "1. Woodland Background"},
                          {{2}, 2, "1. Desert Background"},
                          {{2, 3}, 3, "1. Ranch Background"},
                          {{2, 3, 4}, 4, "1. Mountain Background"},
                          {{4}, 4, "1. Mountain Background"},
                          {{2, 3, 4, 5}, 1, "1. Woodland Background"}};
    for (const Case& c : cases) {
        // Without this, the worlds opened by one case would still be open in the next.
        Fresh();
        // A world counts as open when its key holds 1.
        for (int w : c.open) GameData::Main().SetInt(StorageKeys::UnlockWorld(w), 1);
        EXPECT_EQ(menu_background_controller::ChosenBackground(), c.backdrop) << c.name;
    }
    // The backdrop is built once, under its name, with hills that stand on the ground.
    Fresh();
    GameData::Main().SetInt(StorageKeys::UnlockWorld(2), 1);
    auto* controller = rt.CreateObject("Menu Background")->AddComponent<menu_background_controller>();
    // Called directly, without running a frame, and twice, to show that a second call finds the
    // backdrop already there.
    controller->PlaceBackdrop();
    controller->PlaceBackdrop();
    engine::GameObject* backdrop = rt.Find("1. Desert Background");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(controller->backgroundType, 2);
    const auto hills = backdrop->GetComponentsInChildren<engine::MeshRenderer>();
    ASSERT_FALSE(hills.empty());
    EXPECT_EQ(backdrop->transform().children().size(), hills.size()) << "placing it twice builds one backdrop";
    // The ground line is y = 0, so a hill whose lowest point were at or above it could show a gap
    // underneath.
    for (auto* hill : hills) EXPECT_LT(hill->bounds().min().y, 0.0f) << "a hill reaches below the ground line";
    // A type with no backdrop of its own gets an empty name.
    EXPECT_EQ(menu_background_controller::BackdropName(7), std::string());
}

TEST_F(Dressing, TheShadowDistanceIsTheCameraDistancePlusAHundredUnlessQualityIsLow) {
    // 18 + 100 = 118 for qualities 2 and 3 alike. Quality 1 gives 0 whatever the distance is.
    EXPECT_FLOAT_EQ(ShadowDistanceAdjuster::DistanceFor(18.0f, 3), 118.0f);
    EXPECT_FLOAT_EQ(ShadowDistanceAdjuster::DistanceFor(18.0f, 2), 118.0f);
    EXPECT_FLOAT_EQ(ShadowDistanceAdjuster::DistanceFor(18.0f, 1), 0.0f);

    auto* camera = rt.CreateObject("Main Camera");
    auto* player = rt.CreateObject("2. Player");
    // The player stays at the origin, so the camera is 18 away along z.
    camera->transform().SetPosition({0.0f, 0.0f, -18.0f});
    rt.CreateObject("Dressing")->AddComponent<ShadowDistanceAdjuster>();
    rt.RunFrames(1);
    EXPECT_FLOAT_EQ(engine::QualitySettings::shadowDistance, 118.0f);
    // Now camera and player differ only by 8 in height, giving 108. A distance measured along z
    // alone would be 0 here and give 100.
    player->transform().SetPosition({0.0f, 8.0f, -18.0f});  // the rider climbs: the distance follows
    rt.RunFrames(1);
    EXPECT_FLOAT_EQ(engine::QualitySettings::shadowDistance, 108.0f);
    // Nothing tells the component about the change; it reads the setting again during the next
    // frame.
    prefs->SetInt(StorageKeys::graphicsQuality, 1);
    rt.RunFrames(1);
    EXPECT_FLOAT_EQ(engine::QualitySettings::shadowDistance, 0.0f);
    // The shadow distance is static and TearDown does not reset it, so the test writes a normal
    // value back itself.
    engine::QualitySettings::shadowDistance = 150.0f;
}

TEST_F(Dressing, TheMainMenusShadowsFollowTheRiderModelNotThePlayer) {
    auto* camera = rt.CreateObject("Main Camera");
    // A player is placed as well, nearer to the camera than the rider. Measuring to it, as
    // ShadowDistanceAdjuster does, would give 112.
    rt.CreateObject("2. Player")->transform().SetPosition({0.0f, 0.0f, -18.0f});
    rt.CreateObject("Rider Model")->transform().SetPosition({0.0f, 0.0f, 14.0f});
    camera->transform().SetPosition({0.0f, 0.0f, -6.0f});
    rt.CreateObject("Dressing")->AddComponent<MainMenuShadowAdjust>();
    rt.RunFrames(1);
    EXPECT_FLOAT_EQ(engine::QualitySettings::shadowDistance, 120.0f);  // 20 to the rider, not 12 to the player
    engine::QualitySettings::shadowDistance = 150.0f;
}

TEST_F(Dressing, TheAtlasSwitcherPicksTheLargeAtlasByPixelsAndOneLivesOn) {
    struct Case {
        int w, h;
        bool high;
    };
    // The limit is on the number of pixels: 1600 x 999 is 1,598,400 and stays small, 1800 x 900 is
    // 1,620,000 and goes large. Height alone could not decide, as 900 lines take the large atlas
    // and 999 do not.
    const Case cases[] = {{1280, 720, false}, {1024, 768, false}, {1920, 1080, true},
                          {2560, 1080, true}, {2340, 1080, true}, {1800, 900, true}, {1600, 999, false}};
    for (const Case& c : cases) EXPECT_EQ(atlasSwitcher::WantsHighResolution(c.w, c.h), c.high) << c.w << "x" << c.h;

    // A content folder whose atlas has one sprite stands in for the game's.
    const char* desc = R"({"sprites":[{"name":"dot","size":[8,8],"layers":[{"shape":"circle"}]}]})";
    const std::string content = folder.string();
    std::filesystem::create_directories(folder / "ui");
    {
        // The file is closed before the UI system is asked for its atlas, so the whole description
        // is on disk by then.
        std::FILE* f = std::fopen((folder / "ui" / "atlas.json").c_str(), "w");
        std::fputs(desc, f);
        std::fclose(f);
    }
    // The folder must be set before defaultAtlas is asked for, since the atlas is built from the
    // description in it.
    rt.Service<engine::UISystem>().contentFolder = content;
    auto reference = rt.Service<engine::UISystem>().defaultAtlas();
    ASSERT_TRUE(reference);
    // Set before the switcher exists, so that its first frame already sees a large window.
    engine::Screen::width = 1920;
    engine::Screen::height = 1080;
    auto make = [&](const char* name) {
        engine::GameObject* o = rt.CreateObject(name);
        return o->AddComponent<atlasSwitcher>();
    };
    atlasSwitcher* first = make("Atlas Switcher");
    rt.RunFrames(1);
    ASSERT_EQ(atlasSwitcher::Instance, first);
    ASSERT_TRUE(reference->replacement);
    // In the large atlas one pixel covers half a unit, so the sprite described as 8 wide is
    // painted 8 / 0.5 = 16 pixels wide.
    EXPECT_FLOAT_EQ(reference->Resolved().pixelSize, 0.5f);
    EXPECT_EQ(reference->Resolved().GetSprite("dot")->width, 16);

    // The second switcher must go without undoing the first one's work: its removal may clear
    // neither Instance nor the replacement.
    make("Second Switcher");
    rt.RunFrames(1);
    EXPECT_EQ(rt.Find("Second Switcher"), nullptr) << "a later switcher removes itself";
    EXPECT_EQ(atlasSwitcher::Instance, first);
    EXPECT_TRUE(reference->replacement) << "and still leaves the large atlas in place";

    engine::Screen::width = 1280;  // the window shrinks: back to the atlas as described
    engine::Screen::height = 720;
    rt.RunFrames(1);
    EXPECT_FALSE(reference->replacement);
    // Compares addresses: with no replacement the atlas resolves to itself, not to a copy.
    EXPECT_EQ(&reference->Resolved(), reference.get());
    // The object is gone after the next frame. Instance must be empty then, or a later switcher
    // would take itself for a second one and leave.
    rt.Destroy(rt.Find("Atlas Switcher"));
    rt.RunFrames(1);
    EXPECT_EQ(atlasSwitcher::Instance, nullptr);
}

// Reads the file byte for byte; binary mode keeps line endings as they are. A file that cannot be
// opened gives an empty string, which the caller uses to see that nothing was written.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Follows the large atlas over several starts of the game: painted when first drawn, written by
// the background writer, read back at the next start, and painted again when the kept copy is
// missing or unfit.
TEST_F(Dressing, TheLargeAtlasIsPaintedOnFirstUseAndItsKeptCopyIsWrittenByTheWriter) {
    const char* desc = R"({"sprites":[{"name":"dot","size":[8,8],"layers":[{"shape":"circle"}]},
      {"name":"bar","size":[20,6],"layers":[{"shape":"roundrect","radius":2,"color":"#3080f0"}]}]})";
    std::filesystem::create_directories(folder / "ui");
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is read.
    std::ofstream(folder / "ui" / "atlas.json") << desc;
    rt.Service<engine::UISystem>().contentFolder = folder.string();
    // The data path is static, so the old value is put back at the end of the test.
    const std::string savedData = engine::Application::persistentDataPath;
    engine::Application::persistentDataPath = (folder / "data").string();
    engine::BackgroundWriter writer(engine::BackgroundWriter::Mode::Background);
    engine::BackgroundWriter::Use(&writer);
    engine::Screen::width = 1920;
    engine::Screen::height = 1080;
    const std::filesystem::path kept = engine::AtlasCache::PathFor(engine::AtlasCache::DefaultFolder(), 2);
    std::string error;
    // The same description painted directly at scale 2. It is the yardstick for the pixels of
    // every start below, whether painted or read back.
    auto painted = engine::UIAtlas::FromDescription(desc, nullptr, &error, 2);
    ASSERT_TRUE(painted) << error;

    // One start of the game: the switcher's large atlas, as the first frame leaves it.
    auto start = [&]() -> std::shared_ptr<engine::UIAtlas> {
        engine::GameObject* o = rt.CreateObject("Atlas Switcher");
        atlasSwitcher* s = o->AddComponent<atlasSwitcher>();
        rt.RunFrames(1);
        // The shared pointer keeps the atlas alive after its switcher is destroyed, so the caller
        // can look at it afterwards.
        auto atlas = s->ReplacementAtlas;
        // The switcher has to be gone before the next start, or the new one would remove itself as
        // a second switcher.
        rt.Destroy(o);
        rt.RunFrames(1);
        EXPECT_EQ(atlasSwitcher::Instance, nullptr);
        return atlas;
    };
    auto first = start();
    ASSERT_TRUE(first);
    // Asking for pixels() paints them, so this check and the one for the file must come before the
    // comparison.
    EXPECT_FALSE(first->texture()->pixelsMade()) << "a start that draws nothing paints nothing";
    EXPECT_FALSE(std::filesystem::exists(kept));
    EXPECT_TRUE(first->texture()->pixels() == painted->texture()->pixels());
    // Waits for the writer's thread; without it the file might not be there yet when it is read.
    writer.Flush();
    const std::string good = FileText(kept);
    ASSERT_FALSE(good.empty()) << "the painting is kept";

    auto second = start();
    ASSERT_TRUE(second);
    // Nothing has asked for the pixels yet, so having them already means they came from the file.
    EXPECT_TRUE(second->texture()->pixelsMade()) << "read back from the kept copy, not painted";
    EXPECT_TRUE(second->texture()->pixels() == painted->texture()->pixels());

    // Changing a bit alone would make a damaged copy. Reseal below makes it whole again, so it can
    // be refused only because its key does not match.
    std::string stale = good;
    stale[14] = static_cast<char>(stale[14] ^ 0x01);  // a copy made under another key, whole and sealed
    // The damaged copy loses its last 7 bytes and gains the 7 letters of garbage, so its length is
    // unchanged and only a check of the content can notice.
    const struct {
        const char* what;
        std::string bytes;  // empty: no file
    } cases[] = {{"missing", ""}, {"damaged", good.substr(0, good.size() - 7) + "garbage"},
                 {"stale", engine::AtlasCache::Reseal(stale)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the copy left by the start before, which is all the missing case needs.
        std::filesystem::remove(kept);
        if (!c.bytes.empty()) std::ofstream(kept, std::ios::binary) << c.bytes;
        auto atlas = start();
        ASSERT_TRUE(atlas);
        // Each unfit copy is treated like no copy at all: the start succeeds and the painting
        // waits until it is needed.
        EXPECT_FALSE(atlas->texture()->pixelsMade()) << "painted again, when first drawn";
        EXPECT_TRUE(atlas->texture()->pixels() == painted->texture()->pixels());
        writer.Flush();
        // Compares whole files, so the rewritten copy must match the first one byte for byte, with
        // nothing of the unfit copy left in it.
        EXPECT_TRUE(FileText(kept) == good) << "and kept anew";
    }
    // The writer is a local object, so the global pointer to it is taken away before it is
    // destroyed.
    engine::BackgroundWriter::Use(nullptr);
    engine::Application::persistentDataPath = savedData;
}

TEST_F(Dressing, StaticSceneryIsBatchedAtTheStartButNotTheLevelInTheMainMenu) {
    // Builds a root with three rocks below it, all static or all movable, and returns the root so
    // that a component can be added to it.
    auto scenery = [&](const char* rootName, bool isStatic) {
        engine::GameObject* root = rt.CreateObject(rootName);
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* o = rt.CreateObject("Rock", &root->transform());
            o->AddComponent<engine::MeshFilter>(engine::Primitives::Box());
            o->AddComponent<engine::MeshRenderer>(std::make_shared<engine::Material>("rock"))->isStatic = isStatic;
        }
        return root;
    };
    for (const char* scene : {"1_starter", "Main Menu"}) {
        SCOPED_TRACE(scene);
        // The builder uses the local scenery by reference; that works because the scene is loaded
        // inside this loop, while scenery still exists.
        rt.RegisterScene(scene, [&](engine::Runtime&) {
            scenery("Level", true);
            scenery("Level Decoration", true);
            scenery("Moving", false);
            scenery("Backdrop", true)->AddComponent<runtimeCombine>();
        });
        rt.LoadSceneNow(scene);
        // The batching happens at the component's start, which needs a frame to run.
        rt.RunFrames(1);
        auto* combine = rt.Find("Backdrop")->GetComponent<runtimeCombine>();
        // The component sits on the backdrop but batches across the whole scene. Three static
        // roots of three rocks make 9; in the main menu Level and Level Decoration are left out,
        // so only the 3 rocks of the backdrop remain.
        EXPECT_EQ(combine->combined, std::string(scene) == "Main Menu" ? 3 : 9);
        // Movable rocks must stay out of the batch in both scenes, since batched geometry no
        // longer follows its own object.
        for (auto* r : rt.Find("Moving")->GetComponentsInChildren<engine::MeshRenderer>()) EXPECT_FALSE(r->batched);
    }
}

}  // namespace
}  // namespace dirtline
