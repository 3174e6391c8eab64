/*
 * Gives each test a private folder, a preference store and a game-services store, and installs
 * both stores as the process-wide ones. SetUp ends by opening the services store; a test then
 * calls InitializeSocial or SignedIn and pumps the store's queue with Deliver, because requests
 * wait there until DeliverPending runs. The sign-in prompt reads promptAnswer when it is asked, so
 * a test can change the answer between requests.
 */
#pragma once
// A fresh data folder, preference store and game-services store for each test, and the
// library's shared state forgotten before and after.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/services/GameServicesStore.h"
#include "game/corvid-utilities/cloudsave/CorvidCloud.h"
#include "game/corvid-utilities/core/CorvidPauseListener.h"
#include "game/corvid-utilities/social/CorvidSocial.h"
#include "game/corvid-utilities/social/CorvidSocialLocalImplementation.h"

namespace corvid_testing {

struct CorvidFixture : ::testing::Test {
    std::filesystem::path folder;
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::unique_ptr<engine::GameServicesStore> store;
    int prompts = 0;
    engine::GameServicesStatus promptAnswer = engine::GameServicesStatus::Success;

    void SetUp() override {
        // The process id and test name keep test processes running side by side out of each
        // other's folder.
        folder = std::filesystem::temp_directory_path() /
                 ("dirtline-corvid-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::Application::persistentDataPath = folder.string();
        prefs = std::make_unique<engine::PreferenceStore>();
        engine::PlayerPrefs::Use(prefs.get());
        engine::Log::SetEchoToStderr(false);
        ForgetLibraryState();
        OpenStore();
    }
    void TearDown() override {
        ForgetLibraryState();
        // The global pointer is lifted before the store it points to is destroyed.
        engine::GameServicesStore::Use(nullptr);
        store.reset();
        engine::PlayerPrefs::Use(nullptr);
        std::filesystem::remove_all(folder);
        engine::Log::SetEchoToStderr(true);
    }
    // A subscriber left by one test may hold references to that test's locals, so the events are
    // emptied as well as the classes reset.
    static void ForgetLibraryState() {
        CorvidUtilities::Social::CorvidSocial::Reset();
        CorvidUtilities::CloudSave::CorvidCloud::Reset();
        CorvidUtilities::Core::CorvidPauseListener::ApplicationPaused.Clear();
        CorvidUtilities::Core::CorvidPauseListener::ApplicationUnpaused.Clear();
        CorvidUtilities::Social::CorvidSocial::AuthenticationStatusChanged.Clear();
    }
    // A new session of the client on the same file (a later launch).
    void OpenStore() {
        // The old store is gone before the new one opens, so two stores do not hold the same file.
        engine::GameServicesStore::Use(nullptr);
        store.reset();
        store = std::make_unique<engine::GameServicesStore>((folder / engine::GameServicesStore::FileName).string());
        engine::GameServicesStore::Use(store.get());
        // The prompt is set on the store object, so each reopened store needs it again.
        store->signIn().SetSignInPrompt([this] {
            ++prompts;
            return engine::GameServicesSignInAnswer{promptAnswer, {"local-player", "Player"}};
        });
    }
    void InitializeSocial() {
        CorvidUtilities::Social::CorvidSocial::Initialize(
            std::make_shared<CorvidUtilities::Social::CorvidSocialLocalImplementation>(false));
    }
    // Initialised and signed in, with the start-up sign-ins answered.
    void SignedIn() {
        // The assertion at the end leaves only this helper; the calling test carries on.
        InitializeSocial();
        store->DeliverPending();
        bool ok = false;
        CorvidUtilities::Social::CorvidSocial::Authenticate([&](bool r) { ok = r; });
        store->DeliverPending();
        ASSERT_TRUE(ok);
    }
    static void CorvidPauseListenerUnpause() { CorvidUtilities::Core::CorvidPauseListener::ApplicationUnpaused.Raise(); }
    // Several rounds, so that a request queued by an earlier answer is answered too.
    void Deliver(int times = 4) {
        for (int i = 0; i < times; ++i) store->DeliverPending();
    }
};

}  // namespace corvid_testing
