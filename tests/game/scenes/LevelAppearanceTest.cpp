// The rider and bike chosen in the main menu ride in the levels.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/platform/PreferenceStore.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/savedata/StorageKeys.h"
#include "tests/game/scenes/LevelSceneFixture.h"

namespace dirtline::testing {
namespace {

// The paint names on the bike's frame parts.
std::set<std::string> BikePaints() {
    std::set<std::string> names;
    engine::GameObject* bike = engine::GameObject::Find("2. Player/riderAndBike/Bike");
    // A missing bike gives an empty set, so the caller's comparison fails with a readable mismatch
    // instead of a null dereference.
    if (!bike) return names;
    // rfind with position 0 matches only at the start of the name, so materials without this
    // prefix are skipped. The set merges repeats: equality with one name proves that no part wears
    // another paint.
    for (auto* r : bike->GetComponentsInChildren<engine::MeshRenderer>(true))
        if (auto m = r->sharedMaterial(); m && m->name.rfind("Bike texs/", 0) == 0) names.insert(m->name);
    return names;
}

TEST(LevelAppearance, TheChosenBikePaintIsOnTheBikeAndAnUnsetChoiceIsTheFirst) {
    {
        // The choice is stored in the setup function so that it is there when the level is built.
        LevelRun run("test_track", [] {
            engine::PlayerPrefs::DeleteAll();
            GameData::Main().SetInt(StorageKeys::bikeModel, 7);
        });
        ASSERT_TRUE(run.ok());
        EXPECT_EQ(BikePaints(), std::set<std::string>{"Bike texs/bike_mat_7"});
    }
    {
        LevelRun run("test_track", [] { engine::PlayerPrefs::DeleteAll(); });  // never chosen
        ASSERT_TRUE(run.ok());
        EXPECT_EQ(BikePaints(), std::set<std::string>{"Bike texs/bike_mat_1"});
    }
    {
        // A stored 42 ends on bike_mat_1, the same paint as no choice.
        LevelRun run("test_track", [] {
            engine::PlayerPrefs::DeleteAll();
            GameData::Main().SetInt(StorageKeys::bikeModel, 42);
        });
        ASSERT_TRUE(run.ok());
        EXPECT_EQ(BikePaints(), std::set<std::string>{"Bike texs/bike_mat_1"});
    }
}

}  // namespace
}  // namespace dirtline::testing
