#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../match/GameFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/input/Input.h"
#include "game/flow/GameStartup.h"
#include "game/flow/SceneRegistry.h"
#include "game/match/GameManager.h"
#include "platform/AdNetwork.h"

namespace Kestrune::TestSupport {

// The whole game's scenes on one headless engine, after the game's offline start-up on a data
// folder of the test's own (the real save record), with the ad network's stand-in. Taps go in
// through Input as the window's do.
class MenuFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        m_Runner = std::make_unique<Engine::HeadlessRunner>(5);
        PrepareEngine(m_Runner->GetEngine());
        RegisterGameScenes(m_Runner->GetEngine());
        m_Loads = m_Runner->GetEngine().OnSceneLoaded.Subscribe([this](const std::string& name) { Loaded.push_back(name); });
    }
    void TearDown() override {
        m_Loads.Unsubscribe();
        Platform::AdNetwork::SetAvailable(true);
        Platform::AdNetwork::SetClosedBeforeRewarded(false);
        GameFixture::TearDown();
    }

    Engine::Runtime& E() { return m_Runner->GetEngine(); }
    void RunFor(double seconds) { m_Runner->RunFor(seconds); }
    // Taps the middle of a named, active object (the first found under `root` when given).
    void TapOn(const std::string& name, Engine::GameObject* root = nullptr) {
        Engine::GameObject* g = root ? root->FindInChildren(name) : Engine::GameObject::Find(name);
        ASSERT_NE(g, nullptr) << name;
        const Engine::Vec3 p = g->GetTransform().Position();
        Engine::Input::Get().InjectTap({p.x, p.y});
        m_Runner->Step();
    }
    // A game button: the tap, then its press animation before its action runs.
    void Press(const std::string& name, Engine::GameObject* root = nullptr) {
        TapOn(name, root);
        RunFor(0.3);
    }
    int LoadsOf(const std::string& scene) const {
        int n = 0;
        for (const auto& l : Loaded) n += l == scene;
        return n;
    }

    std::vector<std::string> Loaded;

private:
    Engine::Subscription m_Loads;
};

}  // namespace Kestrune::TestSupport
