#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioService.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/battle/Bomb.h"
#include "game/battle/BombsButton.h"
#include "game/battle/PieceBomb.h"
#include "game/match/Dice.h"
#include "game/match/GameManager.h"
#include "game/match/GamePlay.h"
#include "game/match/Piece.h"
#include "game/match/Player.h"
#include "game/match/PlayerPaths.h"
#include "../match/GameFixture.h"
#include "../match/MatchBoard.h"
#include "game/flow/GameStartup.h"
#include "game/flow/ProcessReset.h"
#include "game/persistence/SaveData.h"
#include "game/scenes/GameScene.h"
#include "platform/AnalyticsSink.h"
#include "platform/DeviceInfo.h"

namespace Kestrune::TestSupport {

// Helpers over a real Game scene in Battle mode, for any runner (ours or a backend fixture's).
class BattleBoard : public MatchBoard {
public:
    BombsButton* ButtonOf(Enums::PlayerId id) { return BombsButton::Of(*Seat(id)); }
    PieceBomb* HolderOf(Enums::PlayerId id, int index) {
        return dynamic_cast<PieceBomb*>(PieceOf(id, index)->PieceBombRef());
    }
    void Press(Enums::PlayerId id) { ButtonOf(id)->ButtonRef->Press(); }
    // Squares a piece of `id` moves to stand on the cell named `cell`; 0 when its path misses it.
    int SquaresTo(Enums::PlayerId id, const std::string& cell) {
        Piece* piece = PieceOf(id, 0);
        auto path = Eng().FindObjectOfType<PlayerPaths>(true)->GetPath(piece->GetColor());
        for (size_t i = 0; i < path->size(); ++i)
            if (Engine::GameObject* g = (*path)[i].Get(); g && g->Name() == cell) return static_cast<int>(i) + 1;
        return 0;
    }
    // Puts the piece on `squares`, arms it and lays its bomb there, as a finished move would.
    Engine::GameObject* LayBomb(Enums::PlayerId id, int index, int squares) {
        Place(id, index, squares);
        Piece* piece = PieceOf(id, index);
        piece->PieceBombRef()->Show();
        piece->PlaceBomb();
        Runner->Step();
        return piece->GetCurrentSquare();
    }
    static int BombsOn(Engine::GameObject* cell) {
        int n = 0;
        for (Engine::GameObject* child : cell->Children())
            if (child->Name() == "Bomb" && !child->IsDestroyed()) ++n;
        return n;
    }
};

// A real Game scene in Battle mode in the headless engine, started as the game starts, on a data
// folder of the test's own.
class BattleFixture : public GameFixture, public BattleBoard {
protected:
    void Start(Enums::GameType type, Enums::PlayersCount count, Enums::GameMode mode = Enums::GameMode::Battle,
               Enums::PlayerColor color = Enums::PlayerColor::Blue, uint64_t seed = 11, std::any arguments = {}) {
        StartMatch(type, count, mode, color, seed, std::move(arguments));
    }
    void BeforeLoad() override { Runner = m_Runner.get(); }

    // The analytics events of this name logged so far, oldest first.
    std::vector<nlohmann::json> Events(const std::string& name) const {
        std::vector<nlohmann::json> out;
        std::ifstream in(Platform::AnalyticsSink::FilePath());
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_discarded() && j.value("name", "") == name) out.push_back(j);
        }
        return out;
    }
    static std::string Param(const nlohmann::json& event, const std::string& name) {
        for (const auto& p : event["parameters"])
            if (p["name"] == name) return p["value"].is_string() ? p["value"].get<std::string>() : p["value"].dump();
        return "<none>";
    }
    static int StoredBombs() {
        for (const auto& item : DataPersistence::SaveData::State().Inventory)
            if (item.Class == "Bomb") return item.Count;
        return -1;
    }
};

}  // namespace Kestrune::TestSupport
