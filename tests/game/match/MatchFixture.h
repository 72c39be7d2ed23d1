#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/HeadlessRunner.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "game/match/Dice.h"
#include "game/match/GameManager.h"
#include "game/match/GamePlay.h"
#include "game/match/Piece.h"
#include "game/match/Player.h"
#include "game/flow/GameStartup.h"
#include "game/flow/ProcessReset.h"
#include "game/persistence/SaveData.h"
#include "game/scenes/GameScene.h"
#include "game/services/ads/AdsManager.h"
#include "platform/AdNetwork.h"
#include "platform/DeviceInfo.h"

namespace Kestrune::TestSupport {

// A real Game scene in the headless engine, started as the game starts, on a data
// folder of the test's own. Set-up has run once Start() returns; seat One has its first turn.
class MatchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_PreviousDataDir = Platform::DeviceInfo::DataDir();
        std::random_device rd;
        m_DataDir = std::filesystem::temp_directory_path() / ("kestrune-match-" + std::to_string(rd()));
        std::filesystem::create_directories(m_DataDir);
        // The game's own start-up on the test's data folder, offline: the real preference store
        // and save record in that folder.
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

    void Start(Enums::GameType type, Enums::PlayersCount count, Enums::PlayerColor color = Enums::PlayerColor::Blue,
               uint64_t seed = 11) {
        StopGame();  // the previous match's scene resets the settings when it goes
        GameManager::SetGameType(type);
        GameManager::SetPlayerCount(count);
        GameManager::SetPlayerColor(color);
        GameManager::SetGameMode(Enums::GameMode::Classic);
        StartGame(seed);
        GameScene::Register(m_Runner->GetEngine());
        m_Turns.clear();
        m_TurnSub = GamePlay::OnTurnStart.Subscribe(
            [this](Player* p, bool forced) { m_Turns.push_back({p->Id, forced}); });
        m_Runner->LoadScene(GameScene::Name);
        m_Runner->Step();
    }

    Engine::Runtime& Eng() { return m_Runner->GetEngine(); }
    Player* Seat(Enums::PlayerId id) {
        for (Player* p : Eng().FindObjectsOfType<Player>(true))
            if (p->Id == id) return p;
        return nullptr;
    }
    Piece* PieceOf(Enums::PlayerId id, int index) {
        for (Piece* p : Eng().FindObjectsOfType<Piece>(true))
            if (p->GetOwner() == id && p->Id() == index) return p;
        return nullptr;
    }
    // Places pieces and lets the cells count them.
    void Place(Enums::PlayerId id, int index, int squares) {
        PieceOf(id, index)->PlaceAt(squares);
        m_Runner->Step();
    }
    // The seat's person taps the die, which lands on `value`; returns after the roll.
    void Roll(Enums::PlayerId id, int value) {
        Player* seat = Seat(id);
        Dice* dice = seat->PlayerDice.Get();
        dice->PreConfigureRollIdx(value - 1);
        dice->GetComponent<Engine::Button>()->Press();
        m_Runner->RunFor(0.8);
    }
    void Tap(Piece* piece) { piece->GetComponent<Engine::Button>()->Press(); }
    // Runs until no piece moves or flies home (and the cells have settled).
    void Settle(double maxSeconds = 30) {
        m_Runner->RunUntil(
            [this] {
                if (GamePlay::WaitForBackOff()) return false;
                for (Piece* p : Eng().FindObjectsOfType<Piece>())
                    if (p->IsMoving()) return false;
                return true;
            },
            maxSeconds);
        m_Runner->RunFor(0.6);
    }
    std::vector<Piece*> Enabled(Enums::PlayerId id) {
        std::vector<Piece*> out;
        for (Piece* p : Seat(id)->GetPieces())
            if (p->IsEnabled()) out.push_back(p);
        return out;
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

    // A new engine for the next match, its errors reported as the game reports them.
    void StartGame(uint64_t seed) {
        m_Runner = std::make_unique<Engine::HeadlessRunner>(seed);
        ReportErrorsOf(m_Runner->GetEngine());
    }
    void StopGame() { m_Runner.reset(); }

    struct Turn {
        Enums::PlayerId seat;
        bool forced;
    };
    std::vector<Turn> m_Turns;
    std::unique_ptr<Engine::HeadlessRunner> m_Runner;

private:
    std::filesystem::path m_DataDir, m_PreviousDataDir;
    Engine::Subscription m_TurnSub;
};

}  // namespace Kestrune::TestSupport
