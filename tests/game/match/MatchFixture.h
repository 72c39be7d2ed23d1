#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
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
#include "GameFixture.h"
#include "MatchBoard.h"
#include "game/flow/GameStartup.h"
#include "game/flow/ProcessReset.h"
#include "game/persistence/SaveData.h"
#include "game/scenes/GameScene.h"
#include "game/services/ads/AdsManager.h"
#include "platform/AdNetwork.h"
#include "platform/DeviceInfo.h"

namespace Kestrune::TestSupport {

// Where the match's review pictures go: $KESTRUNE_SCREENSHOT_DIR, else <build>/screenshots/<folder>.
inline std::filesystem::path MatchShotDir(const std::string& folder) {
    std::filesystem::path dir;
    if (const char* env = std::getenv("KESTRUNE_SCREENSHOT_DIR"); env && *env)
        dir = env;
    else if (const char* bin = std::getenv("KESTRUNE_TEST_BIN_DIR"); bin && *bin)
        dir = std::filesystem::path(bin) / "screenshots" / folder;
    else
        dir = std::filesystem::temp_directory_path() / "kestrune-screenshots" / folder;
    std::filesystem::create_directories(dir);
    return dir;
}

// A real Game scene in the headless engine, started as the game starts, on a data folder of the
// test's own. Set-up has run once Start() returns; seat One has its first turn.
class MatchFixture : public GameFixture, public MatchBoard {
protected:
    void Start(Enums::GameType type, Enums::PlayersCount count, Enums::PlayerColor color = Enums::PlayerColor::Blue,
               uint64_t seed = 11) {
        StartMatch(type, count, Enums::GameMode::Classic, color, seed);
    }
    void BeforeLoad() override {
        Runner = m_Runner.get();
        m_Turns.clear();
        m_TurnSub = GamePlay::OnTurnStart.Subscribe(
            [this](Player* p, bool forced) { m_Turns.push_back({p->Id, forced}); });
    }

    struct Turn {
        Enums::PlayerId seat;
        bool forced;
    };
    std::vector<Turn> m_Turns;

private:
    Engine::Subscription m_TurnSub;
};

}  // namespace Kestrune::TestSupport
