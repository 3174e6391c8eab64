// Materials and textures by resource path, from a material list in a content folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <stb_image_write.h>

#include "engine/core/Engine.h"
#include "engine/render/Resources.h"

using namespace engine;

namespace {

// Gives each test a content folder of its own. A test writes its material list there, then makes a
// Runtime and loads by path, so what it finds depends on that list and on what it registers
// itself. The content root is static and shared by the whole program, so it is saved before a test
// and put back after it.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoot_ = Resources::contentRoot;
        // The test's name is part of the folder name, so the lists of two tests do not overwrite
        // each other.
        dir_ = std::filesystem::temp_directory_path() /
               ("dirtline-resources-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        Resources::contentRoot = dir_.string();
    }
    void TearDown() override {
        // The root is put back before the folder is deleted, so it does not point at a folder that
        // is gone. The last test in the file relies on this to see the real content.
        Resources::contentRoot = savedRoot_;
        std::filesystem::remove_all(dir_);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a load reads it. A second call would replace the list, not add to it.
    void Write(const std::string& text) { std::ofstream(dir_ / "materials.json") << text; }

    std::filesystem::path dir_;
    std::string savedRoot_;
};

}  // namespace

TEST_F(ResourcesTest, MaterialsComeFromTheListWithTheirColoursAndTextures) {
    // Materials name their texture by its key in the same list. The checker is 4 pixels wide with
    // cells of 2, which keeps the byte offsets below easy to work out.
    Write(R"({
      "textures": { "check": { "generate": "checker", "size": 4, "cells": 2, "color": [1, 0, 0, 1], "color2": [0, 0, 1, 1] } },
      "materials": {
        "Bike texs/bike_mat_1": { "shader": "lit", "_Color": [0.5, 0.25, 1, 1], "texture": "check" },
        "woodland_sky": { "shader": "sky", "_Color": [0, 0, 1, 1], "_HorizonColor": [1, 1, 1, 1] },
        "glass": { "shader": "unlit", "transparent": true, "_Color": [1, 1, 1, 0.5] }
      }
    })");
    Runtime runtime;
    auto bike = Resources::Load<Material>("Bike texs/bike_mat_1");
    ASSERT_TRUE(bike);
    EXPECT_EQ(bike->shader, Material::Shader::Lit);
    // An exact comparison works because 0.5, 0.25 and 1 have exact binary forms.
    EXPECT_EQ(bike->color(), glm::vec4(0.5f, 0.25f, 1.0f, 1.0f));
    ASSERT_TRUE(bike->mainTexture);
    ASSERT_EQ(bike->mainTexture->width(), 4);
    // Cells of 2 pixels: red at the top left, blue next to it.
    EXPECT_EQ(bike->mainTexture->pixels()[0], 255);
    // Four bytes a pixel in RGBA order: pixel 2 of the first row starts at byte 2 * 4 = 8, so byte
    // 10 is its blue and byte 8 its red.
    EXPECT_EQ(bike->mainTexture->pixels()[2 * 4 + 2], 255);
    EXPECT_EQ(bike->mainTexture->pixels()[2 * 4 + 0], 0);
    auto sky = Resources::Load<Material>("woodland_sky");
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->shader, Material::Shader::Sky);
    EXPECT_EQ(sky->GetColor("_HorizonColor"), glm::vec4(1.0f));
    auto glass = Resources::Load<Material>("glass");
    ASSERT_TRUE(glass);
    EXPECT_TRUE(glass->transparent);
    // The same path gives the same shared material.
    EXPECT_EQ(Resources::Load<Material>("glass"), glass);
}

TEST_F(ResourcesTest, TexturesLoadFromPngFilesUnderTheContentFolder) {
    std::filesystem::create_directories(dir_ / "textures");
    // Two RGBA pixels with different values in each channel, so swapped channels or a lost alpha
    // would show. The second pixel starts at byte 4, so 200 is expected at 4 and its alpha of 128
    // at 7.
    const unsigned char px[2 * 1 * 4] = {10, 20, 30, 255, 200, 100, 50, 128};
    // The last argument is the length of a row in bytes: 2 pixels x 4 channels = 8.
    ASSERT_TRUE(stbi_write_png((dir_ / "textures" / "two.png").string().c_str(), 2, 1, 4, px, 8));
    // The "gone" texture is in the list but its file is not on disk, which is a different case
    // from a path the list does not have.
    Write(R"({ "textures": { "two": { "file": "textures/two.png" }, "gone": { "file": "textures/none.png" } },
               "materials": { "m": { "texture": "two" }, "n": { "texture": "gone" } } })");
    Runtime runtime;
    LogCapture log;
    auto m = Resources::Load<Material>("m");
    // Both pointers are checked before the pixels are read, so a failed load ends the test here
    // and does not crash it.
    ASSERT_TRUE(m && m->mainTexture);
    EXPECT_EQ(m->mainTexture->width(), 2);
    EXPECT_EQ(m->mainTexture->pixels()[4], 200);
    EXPECT_EQ(m->mainTexture->pixels()[7], 128);
    // A texture file that is not there leaves its material plain white, with a warning.
    auto n = Resources::Load<Material>("n");
    ASSERT_TRUE(n);
    EXPECT_FALSE(n->mainTexture);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "none.png"));
}

TEST_F(ResourcesTest, MissingPathGivesNoneAndOneWarning) {
    Write(R"({ "materials": { "a": { "_Color": [1, 0, 0, 1] } } })");
    Runtime runtime;
    LogCapture log;
    // The same missing path is asked for twice in a row. The second miss also gives null but must
    // not warn again.
    EXPECT_EQ(Resources::Load<Material>("Bike texs/bike_mat_11"), nullptr);
    EXPECT_EQ(Resources::Load<Material>("Bike texs/bike_mat_11"), nullptr);
    EXPECT_EQ(Resources::Load<Texture>("nothing"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Bike texs/bike_mat_11"));
    // One warning for the material path, asked for twice, and one for the texture path make two.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);  // once per missing path
    // Earlier misses do not stop a listed material from loading.
    EXPECT_TRUE(Resources::Load<Material>("a"));
}

TEST_F(ResourcesTest, ABrokenListIsReportedAndCodeRegisteredMaterialsStillWork) {
    // The text breaks off inside an object, so no entry can be read from it.
    Write("{ \"materials\": { \"a\": ");
    Runtime runtime;
    LogCapture log;
    EXPECT_EQ(Resources::Load<Material>("a"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not valid JSON"));
    auto made = std::make_shared<Material>("made", Material::Shader::Unlit);
    // A material registered in code needs no list entry. It goes into this runtime's service, and
    // the static Load below finds it there.
    runtime.Service<Resources>().RegisterMaterial("made", made);
    EXPECT_EQ(Resources::Load<Material>("made"), made);
}

// A field of the wrong type costs only the material or texture that holds it.
TEST_F(ResourcesTest, AMistypedFieldCostsOnlyItsOwnEntry) {
    // The filter is a number and the render queue is text, each the wrong type for its field. The
    // good material sits in the same list to show that the damage stays with the entry.
    Write(R"({
      "textures": { "odd": { "generate": "checker", "filter": 3 } },
      "materials": { "bad": { "renderQueue": "late" }, "good": { "shader": "unlit" },
                     "wrapped": { "texture": "odd" } }
    })");
    Runtime runtime;
    LogCapture log;
    EXPECT_EQ(Resources::Load<Material>("bad"), nullptr);
    // The error gives the JSON path of the entry, which lets whoever edits the list find it.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "$.materials[\"bad\"]"));
    EXPECT_NE(Resources::Load<Material>("good"), nullptr);
    EXPECT_EQ(Resources::Load<Texture>("odd"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "$.textures[\"odd\"]"));
}

TEST_F(ResourcesTest, AHostileListIsRefusedWhole) {
    // The brackets balance, so the text is well formed and its depth alone is the reason to refuse
    // it. A parser that recursed once for each of 100000 levels could run out of stack.
    Write("{\"materials\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
    Runtime runtime;
    LogCapture log;
    EXPECT_EQ(Resources::Load<Material>("a"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "nested deeper than"));
}

// Released is what only the cache holds: held assets stay the same objects, the rest are
// made again from the list when asked for, and code-registered ones (nothing could remake
// them) are kept.
TEST_F(ResourcesTest, UnloadingUnusedAssetsLetsGoOfWhatNothingHolds) {
    Write(R"({
      "textures": { "grain": { "generate": "noise", "size": 4, "seed": 3 }, "check": { "generate": "checker", "size": 4 } },
      "materials": { "dirt": { "texture": "grain" }, "rock": { "texture": "check" } }
    })");
    Runtime runtime;
    auto& resources = runtime.Service<Resources>();
    // dirt is a strong pointer, so the test itself keeps that material alive. rock is weak: the
    // pointer LoadMaterial returns dies at the end of the statement and leaves the cache as the
    // owner.
    auto dirt = resources.LoadMaterial("dirt");
    std::weak_ptr<Material> rock = resources.LoadMaterial("rock");
    // lock() still yields the material because the cache holds it. The texture is watched weakly
    // too, so the test does not keep it alive.
    std::weak_ptr<Texture> check = rock.lock()->mainTexture;
    resources.RegisterMaterial("code made", std::make_shared<Material>("code made", Material::Shader::Unlit));
    ASSERT_TRUE(dirt && !rock.expired() && !check.expired());
    // Two textures, two listed materials and the registered one make five.
    ASSERT_EQ(resources.heldCount(), 5u);

    // No frame is running, so the release happens at once. The check texture is also held by the
    // rock material, so it can go only after that material has gone.
    runtime.UnloadUnusedAssets();
    EXPECT_TRUE(rock.expired()) << "nothing held the rock material";
    EXPECT_TRUE(check.expired()) << "nor its texture, once the material went";
    EXPECT_EQ(resources.heldCount(), 3u) << "dirt, its texture and the registered material stay";
    EXPECT_EQ(resources.LoadMaterial("dirt"), dirt);
    EXPECT_TRUE(resources.LoadMaterial("code made"));
    auto again = resources.LoadMaterial("rock");
    ASSERT_TRUE(again && again->mainTexture) << "made again from the list";
    EXPECT_EQ(again->mainTexture->width(), 4);

    // Inside a frame the release waits for the objects destroyed in that frame.
    struct Holder : Component {
        std::shared_ptr<Material> held;
        // The destroyed object still exists while its Update runs, and so does its hold on the
        // material. A release made right here would find the material in use and keep it, so it
        // has to wait until the object is gone.
        void Update() override {
            runtime().Destroy(&gameObject());
            runtime().UnloadUnusedAssets();
        }
    };
    auto* holder = runtime.CreateObject("holder")->AddComponent<Holder>();
    // Moved, not copied: a pointer left in the test would keep the material alive and the check
    // below would fail.
    holder->held = std::move(dirt);
    std::weak_ptr<Material> dirtSeen = holder->held;
    again.reset();
    runtime.RunFrames(1);
    EXPECT_TRUE(dirtSeen.expired()) << "released after its holder was gone";
}

// A plain TEST without the fixture, so the content root is not pointed at a temporary folder.
TEST(GameMaterials, TheGameContentHasTheMaterialsTheGameLoads) {
    Runtime runtime;  // the real content folder
    LogCapture log;
    for (const char* sky : {"woodland_sky", "canyon_sky", "ranch_sky", "mountain_sky_DIF"}) {
        auto m = Resources::Load<Material>(sky);
        ASSERT_TRUE(m) << sky;
        EXPECT_EQ(m->shader, Material::Shader::Sky) << sky;
    }
    for (int n = 1; n <= 10; ++n) EXPECT_TRUE(Resources::Load<Material>("Bike texs/bike_mat_" + std::to_string(n))) << n;
    // A material whose texture file is missing still loads, so the checks above would pass. The
    // count of warnings and errors catches that case.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}
