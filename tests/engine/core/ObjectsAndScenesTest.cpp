// Objects, messages, scenes and persistent singletons.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Tests messages sent by name, lookup of objects and components, scene loads, and objects that
// destroy themselves while waking. Crashable registers its handlers under names and stores what
// arrives, so a test can tell whether a message got through. Keeper keeps one instance alive
// across scene loads through a static pointer. That pointer and the self-destruct counter outlive
// any single Runtime, so the tests that use them reset them first.
class Crashable : public Component {
public:
    int crashes = 0;
    int lastValue = 0;
    Crashable() {
        // Messages find a method by this string, not by its C++ name. Registering in the
        // constructor makes the component able to answer before Awake, and a handler may take no
        // argument or one.
        Answers("PlayerCrashed", &Crashable::PlayerCrashed);
        Answers("ReportTrick", &Crashable::ReportTrick);
    }
    void PlayerCrashed() { ++crashes; }
    void ReportTrick(int id) { lastValue = id; }
};

// A first-instance-wins singleton on a persistent object.
class Keeper : public Component {
public:
    static inline Keeper* Instance = nullptr;
    int starts = 0;
    void Awake() override {
        // A later instance destroys its own object and returns before it touches Instance or marks
        // itself persistent, so the first one stays in charge.
        if (Instance && Instance != this) {
            runtime().Destroy(&gameObject());
            return;
        }
        Instance = this;
        runtime().DontDestroyOnLoad(&gameObject());
    }
    void Start() override { ++starts; }
    void OnDestroy() override {
        // A duplicate is destroyed too, and without this check its OnDestroy would clear the
        // pointer to the survivor.
        if (Instance == this) Instance = nullptr;
    }
};

}  // namespace

TEST(Messages, UpwardsReachesAncestorsAndDisabledComponents) {
    Runtime rt;
    auto* player = rt.CreateObject("2. Player");
    auto* state = player->AddComponent<Crashable>();
    auto* bike = rt.CreateObject("Bike", &player->transform());
    auto* volume = rt.CreateObject("crash volume", &bike->transform());
    state->SetEnabled(false);
    LogCapture logs;
    // Sent from two levels below the receiver, whose component is disabled. No option is given, so
    // a receiver is required, and the absence of an error shows that one was found.
    volume->SendMessageUpwards("PlayerCrashed");
    EXPECT_EQ(state->crashes, 1);
    EXPECT_EQ(logs.Count(LogLevel::Error), 0);
}

TEST(Messages, RequiredReceiverMissingIsAnErrorOptionalIsSilent) {
    Runtime rt;
    auto* go = rt.CreateObject("Level");
    LogCapture logs;
    go->SendMessage("Reset", {}, SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(logs.Count(LogLevel::Error), 0);
    go->SendMessage("Reset");
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Reset"));
}

TEST(Messages, ArgumentsArriveAndInactiveObjectsHearNothing) {
    Runtime rt;
    auto* go = rt.CreateObject("Level");
    auto* c = go->AddComponent<Crashable>();
    go->SendMessage("ReportTrick", 12, SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(c->lastValue, 12);
    go->SetActive(false);
    // The object is inactive, so 5 must not arrive and the 12 from before stays.
    go->SendMessage("ReportTrick", 5, SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(c->lastValue, 12);
    auto* root = rt.CreateObject("Root");
    go->transform().SetParent(&root->transform());
    go->SetActive(true);
    // Goes down from the root to its child, which was made active again just above.
    root->BroadcastMessage("ReportTrick", 3);
    EXPECT_EQ(c->lastValue, 3);
}

TEST(Objects, FindSeesActiveObjectsByNameOrPath) {
    Runtime rt;
    auto* challenge = rt.CreateObject("5. Challenge1");
    auto* sprite = rt.CreateObject("Challenge_Sprite_1", &challenge->transform());
    auto* dot = rt.CreateObject("Challenge_Sprite_1_dot", &sprite->transform());
    rt.CreateObject("bike_mdl:frontTire");
    EXPECT_EQ(GameObject::Find("5. Challenge1/Challenge_Sprite_1/Challenge_Sprite_1_dot"), dot);
    EXPECT_NE(GameObject::Find("bike_mdl:frontTire"), nullptr);
    EXPECT_EQ(challenge->transform().Find("Challenge_Sprite_1/Challenge_Sprite_1_dot"), &dot->transform());
    // Switching off the middle object hides the dot as well, though the dot's own flag stays true.
    // The global Find skips it from then on, while the search from a transform still reaches it.
    sprite->SetActive(false);
    EXPECT_EQ(GameObject::Find("Challenge_Sprite_1_dot"), nullptr);
    EXPECT_FALSE(dot->activeInHierarchy());
    EXPECT_TRUE(dot->activeSelf());
    EXPECT_EQ(challenge->transform().Find("Challenge_Sprite_1/Challenge_Sprite_1_dot"), &dot->transform());
}

TEST(Objects, ComponentsInChildrenHonourInactive) {
    Runtime rt;
    auto* root = rt.CreateObject("ragdoll");
    auto* a = rt.CreateObject("a", &root->transform());
    auto* b = rt.CreateObject("b", &a->transform());
    a->AddComponent<Crashable>();
    b->AddComponent<Crashable>();
    EXPECT_EQ(root->GetComponentsInChildren<Crashable>().size(), 2u);
    // b sits below a, so switching off a removes both components from the plain search. Passing
    // true brings them back.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Crashable>().size(), 0u);
    EXPECT_EQ(root->GetComponentsInChildren<Crashable>(true).size(), 2u);
    // The search upwards begins at the object itself, so b's own component wins over the one on a,
    // even while both are inactive.
    EXPECT_EQ(b->GetComponentInParent<Crashable>(), b->GetComponent<Crashable>());
}

TEST(Scenes, LoadIsDeferredPersistentObjectsSurviveAndDuplicatesDestroyThemselves) {
    Runtime rt;
    Keeper::Instance = nullptr;
    std::vector<std::string> changes;
    std::string nameSeenByBuilder;
    rt.SubscribeActiveSceneChanged([&](const std::string& from, const std::string& to) { changes.push_back(from + ">" + to); });
    rt.RegisterScene("Startup", [](Runtime& r) { r.CreateObject("GameManager")->AddComponent<Keeper>(); });
    rt.RegisterScene("Main Menu", [&](Runtime& r) {
        // Shows that the new name is already in force while the builder runs.
        nameSeenByBuilder = r.activeSceneName();
        r.CreateObject("GameManager")->AddComponent<Keeper>();  // the duplicate
        r.CreateObject("Menu");
    });
    rt.LoadSceneNow("Startup");
    Keeper* first = Keeper::Instance;
    ASSERT_NE(first, nullptr);
    // Not marked persistent, so the next load has to remove it.
    rt.CreateObject("Startup thing");

    // Static because the member functions of a local struct cannot use the automatic variables of
    // the function around it.
    static bool loadedAtOnce;
    // Starts as true so that the later check for false also proves that Update ran.
    loadedAtOnce = true;
    struct Loader : Component {
        void Update() override {
            // Loader belongs to the old scene and goes with it, so the load is requested only
            // once.
            runtime().LoadScene("Main Menu");
            loadedAtOnce = runtime().activeSceneName() == "Main Menu";
        }
    };
    rt.CreateObject("Loader")->AddComponent<Loader>();
    rt.Frame(1.0 / 60.0);
    EXPECT_FALSE(loadedAtOnce);  // the load waited for the end of the frame
    EXPECT_EQ(rt.activeSceneName(), "Main Menu");
    EXPECT_EQ(nameSeenByBuilder, "Main Menu");
    // The second Keeper woke during the load, found Instance taken and destroyed its own object.
    EXPECT_EQ(Keeper::Instance, first);
    EXPECT_EQ(GameObject::Find("Startup thing"), nullptr);
    EXPECT_NE(GameObject::Find("Menu"), nullptr);
    rt.RunFrames(2);
    // exactly one GameManager remains, and it is the first one
    EXPECT_EQ(rt.FindObjectsOfType<Keeper>().size(), 1u);
    // Surviving the load must not make Start run a second time.
    EXPECT_EQ(first->starts, 1);
    EXPECT_EQ(changes, (std::vector<std::string>{">Startup", "Startup>Main Menu"}));
}

TEST(Scenes, UnknownSceneIsAnErrorAndTheCurrentSceneStays) {
    Runtime rt;
    rt.RegisterScene("Main Menu", [](Runtime& r) { r.CreateObject("Menu"); });
    rt.LoadSceneNow("Main Menu");
    LogCapture logs;
    // An unregistered name is refused at the call itself. The frames that follow show that no load
    // was left pending.
    EXPECT_FALSE(rt.LoadScene("no such level"));
    rt.RunFrames(2);
    EXPECT_EQ(rt.activeSceneName(), "Main Menu");
    EXPECT_NE(GameObject::Find("Menu"), nullptr);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "no such level"));
}

namespace {
// Kept outside the component, which is gone by the time the count is read.
int g_selfDestructUpdates = 0;
struct SelfDestruct : Component {
    void Awake() override { runtime().Destroy(&gameObject()); }
    void Update() override { ++g_selfDestructUpdates; }
};
}  // namespace

TEST(Objects, AnObjectDestroyedFromItsOwnAwakeGoesSafelyOutsideAFrame) {
    g_selfDestructUpdates = 0;
    Runtime rt;
    // Outside a scene builder Awake runs inside AddComponent, so the object asks for its own
    // destruction before that call returns. The returned pointer is therefore not used.
    rt.CreateObject("alone")->AddComponent<SelfDestruct>();  // not in a batch
    rt.RegisterScene("s", [](Runtime& r) { r.CreateObject("in scene")->AddComponent<SelfDestruct>(); });
    rt.LoadSceneNow("s");
    EXPECT_EQ(GameObject::Find("alone"), nullptr);
    EXPECT_EQ(GameObject::Find("in scene"), nullptr);
    rt.RunFrames(2);
    EXPECT_EQ(g_selfDestructUpdates, 0);
    EXPECT_EQ(rt.objectCount(), 0u);
}
