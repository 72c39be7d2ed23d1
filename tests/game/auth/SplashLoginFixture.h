#pragma once
#include <string>
#include <vector>

#include "AuthFixture.h"
#include "engine/core/Runtime.h"
#include "game/menus/LoginController.h"
#include "game/menus/SplashController.h"
#include "game/flow/GameStartup.h"
#include "game/flow/SceneRegistry.h"
#include "platform/LinkOpener.h"

namespace Kestrune::Auth::Testing {

// The game's own scenes on the fixture's engine, started at the splash as kestrune starts;
// every scene the engine loads is noted with the game time it was loaded at.
class SplashLoginFlow : public AuthTest {
public:
    void SetUp() override {
        AuthTest::SetUp();
        Engine::Runtime& engine = m_Runner->GetEngine();
        PrepareEngine(engine);
        RegisterGameScenes(engine);
        m_Loads = engine.OnSceneLoaded.Subscribe([this](const std::string& name) { m_Scenes.push_back(name); });
        Platform::LinkOpener::ClearRequests();
    }
    void TearDown() override {
        m_Loads.Unsubscribe();
        AuthTest::TearDown();
        Platform::LinkOpener::ClearRequests();
    }

    Engine::Runtime& E() { return m_Runner->GetEngine(); }

    // Launches at the splash and waits for the scene it leads to.
    std::string Launch() {
        m_Scenes.clear();
        m_Runner->LoadScene(FirstSceneName);
        EXPECT_TRUE(StepUntil([&] { return E().ActiveScene() != SceneNames::Splash; }, 20)) << "the splash never ended";
        return E().ActiveScene();
    }
    bool WaitFor(const char* scene) {
        return StepUntil([&] { return E().ActiveScene() == scene; }, 20);
    }
    LoginController* Login() { return E().FindObjectOfType<LoginController>(); }
    bool Shown(const char* name) {
        Engine::GameObject* g = Engine::GameObject::Find(name);
        return g && g->ActiveInHierarchy();
    }
    // What the login screen shows of its parts.
    std::vector<std::string> Visible() {
        std::vector<std::string> shown;
        for (const char* n : {"Buttons", "Network Error Message", "Login Failed Message", "Sign-in Cancelled Message",
                              "Try Again Button", "Play Offline Button", "Sign-in Network Alert", "Loading"})
            if (Shown(n)) shown.push_back(n);
        return shown;
    }
    void StoreCurrentVersion(const std::string& version) {
        auto reply = m_Backend->Post("/provider/store/control", nlohmann::json{{"current_version", version}}.dump(),
                                     "application/json");
        ASSERT_TRUE(reply && reply->status == 200);
    }
    // A second process on this device: the providers' process state and the client's session go.
    void Restart() {
        Drain();
        NewProcess();
    }

    std::vector<std::string> m_Scenes;
    Engine::Subscription m_Loads;
};

}  // namespace Kestrune::Auth::Testing
