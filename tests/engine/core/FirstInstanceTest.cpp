// Process-wide components: the first instance wins and lives across scene loads, a duplicate
// takes itself out at once and goes.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/FirstInstance.h"

using namespace engine;

namespace {

class Solo : public Component {
public:
    static inline Solo* Instance = nullptr;
    int awakeWork = 0, starts = 0;
    void Awake() override {
        if (!FirstInstanceWins(Instance, *this)) return;
        ++awakeWork;  // what only the winner does
    }
    void Start() override { ++starts; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};

// Makes a duplicate from inside a frame, as a scene loaded from a menu button does.
class MakesDuplicate : public Component {
public:
    Solo* made = nullptr;
    void Update() override {
        if (!made) made = runtime().CreateObject("Manager (copy)")->AddComponent<Solo>();
    }
};

struct FirstInstance : ::testing::Test {
    Runtime rt;
    void SetUp() override { Solo::Instance = nullptr; }
    void TearDown() override { Solo::Instance = nullptr; }
};

TEST_F(FirstInstance, TheFirstWinsAndOutlivesSceneLoadsWhileEachSceneCopyStandsDown) {
    rt.RegisterScene("Startup", [](Runtime& r) { r.CreateObject("Manager")->AddComponent<Solo>(); });
    rt.RegisterScene("Menu", [](Runtime& r) { r.CreateObject("Manager")->AddComponent<Solo>(); });
    ASSERT_TRUE(rt.LoadSceneNow("Startup"));
    Solo* first = Solo::Instance;
    ASSERT_NE(first, nullptr);
    for (int load = 0; load < 2; ++load) {
        ASSERT_TRUE(rt.LoadSceneNow("Menu"));
        rt.RunFrames(2);
        EXPECT_EQ(Solo::Instance, first);
        const auto active = rt.FindObjectsOfType<Solo>();
        ASSERT_EQ(active.size(), 1u) << "only the first is in play";
        EXPECT_EQ(active[0], first);
    }
    EXPECT_EQ(first->awakeWork, 1);
    EXPECT_EQ(first->starts, 1);
    // Built outside a frame, the latest copy waits inactive for its scene to go; it never starts.
    for (Solo* s : rt.FindObjectsOfType<Solo>(true)) {
        if (s == first) continue;
        EXPECT_FALSE(s->gameObject().activeSelf());
        EXPECT_EQ(s->awakeWork + s->starts, 0);
    }
}

TEST_F(FirstInstance, ACopyMadeInsideAFrameIsGoneAtTheFrameEnd) {
    Solo* first = rt.CreateObject("Manager")->AddComponent<Solo>();
    auto* maker = rt.CreateObject("Maker")->AddComponent<MakesDuplicate>();
    rt.RunFrames(1);
    ASSERT_NE(maker->made, nullptr);
    EXPECT_EQ(Solo::Instance, first);
    const auto all = rt.FindObjectsOfType<Solo>(true);
    ASSERT_EQ(all.size(), 1u) << "the copy was destroyed at the end of its frame";
    EXPECT_EQ(all[0], first);
}

}  // namespace
