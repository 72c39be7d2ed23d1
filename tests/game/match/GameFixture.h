#pragma once
#include <gtest/gtest.h>

#include <any>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/HeadlessRunner.h"
#include "game/flow/GameStartup.h"
#include "game/flow/ProcessReset.h"
#include "game/match/GameManager.h"
#include "game/scenes/GameScene.h"
#include "game/session/Session.h"
#include "platform/DeviceInfo.h"

namespace Kestrune::TestSupport {

// The game started as kestrune starts it (offline) on a data folder of the test's own, with the
// real preference store and save record there; each match on an engine of its own, its errors
// reported as the game reports them. Everything process-wide is put back afterwards.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_PreviousDataDir = Platform::DeviceInfo::DataDir();
        std::random_device rd;
        m_DataDir = std::filesystem::temp_directory_path() / ("kestrune-match-" + std::to_string(rd()));
        std::filesystem::create_directories(m_DataDir);
        StartupOptions options;
        options.dataDir = m_DataDir;
        options.offline = true;
        ASSERT_EQ(GameStartup(options), "");
    }
    void TearDown() override {
        StopGame();
        GameShutdown();
        Platform::DeviceInfo::SetDataDir(m_PreviousDataDir);
        std::error_code ec;
        std::filesystem::remove_all(m_DataDir, ec);
        // The scene's ads manager started the ad network stand-in: the next test starts afresh.
        ResetProcessState();
    }

    // Chooses the match as the set-up popup does and loads a new engine with the Game scene (its
    // load carrying `arguments`, a resume for one); its first frame has run when this returns.
    void StartMatch(Enums::GameType type, Enums::PlayersCount count, Enums::GameMode mode, Enums::PlayerColor color,
                    uint64_t seed, std::any arguments = {}) {
        StopGame();  // the previous match's scene resets the settings when it goes
        GameManager::SetGameType(type);
        GameManager::SetPlayerCount(count);
        GameManager::SetPlayerColor(color);
        GameManager::SetGameMode(mode);
        LoadOnNewEngine<GameScene>(seed, std::move(arguments));
        m_Runner->Step();
    }
    // A new engine prepared as the game prepares one, with `SceneT` (and the scenes it goes on to)
    // registered and `SceneT` loaded with `arguments` after BeforeLoad; its first frame has not run yet.
    template <typename SceneT, typename... Onward>
    void LoadOnNewEngine(uint64_t seed, std::any arguments = {}) {
        m_Runner = std::make_unique<Engine::HeadlessRunner>(seed);
        PrepareEngine(m_Runner->GetEngine());
        SceneT::Register(m_Runner->GetEngine());
        (Onward::Register(m_Runner->GetEngine()), ...);
        BeforeLoad();
        m_Runner->LoadScene(SceneT::Name, std::move(arguments));
    }
    // Listens to the new engine's match before its scene is built.
    virtual void BeforeLoad() {}
    void StopGame() { m_Runner.reset(); }
    // The process dies: the stores go before the scene, so nothing still in memory or done as
    // the scene goes reaches the disk; the next start reads the folder afresh.
    void Kill() {
        GameShutdown();
        m_Runner.reset();
        StartupOptions options;
        options.dataDir = m_DataDir;
        options.offline = true;
        ASSERT_EQ(GameStartup(options), "");
    }

    // The analytics events logged so far, as "name" or "name location=value".
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        std::ifstream in(m_DataDir / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            const auto e = nlohmann::json::parse(line, nullptr, false);
            if (e.is_discarded()) continue;
            std::string text = e.value("name", "");
            for (const auto& p : e.value("parameters", nlohmann::json::array()))
                if (p.value("type", "") == "string")
                    text += " " + p.value("name", "") + "=" + p.value("value", "");
            out.push_back(text);
        }
        return out;
    }

    // Where review pictures go: out/screenshots of the source tree when the tests know it.
    static std::filesystem::path ScreenshotDir() {
        if (const char* d = std::getenv("KESTRUNE_SCREENSHOT_DIR"); d && *d) return d;
        if (const char* s = std::getenv("KESTRUNE_SOURCE_DIR"); s && *s) return std::filesystem::path(s) / "out/screenshots";
        return std::filesystem::temp_directory_path() / "kestrune-screenshots";
    }

    // One session for the test's whole run, across the engines of its matches and its kills.
    Session m_Session;
    std::unique_ptr<Engine::HeadlessRunner> m_Runner;
    std::filesystem::path m_DataDir;

private:
    std::filesystem::path m_PreviousDataDir;
};

}  // namespace Kestrune::TestSupport
