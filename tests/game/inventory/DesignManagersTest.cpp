#include <gtest/gtest.h>

#include "DesignFixture.h"
#include "game/inventory/BoardManager.h"
#include "game/inventory/DiceManager.h"
#include "game/inventory/PieceManager.h"
#include "game/persistence/SaveData.h"

namespace Kestrune {
namespace {

using DataPersistence::GameState;
using DataPersistence::SaveData;

// The three managers side by side: the same rules on their own field of the save state.
struct ManagerCase {
    const char* name;
    std::string GameState::*field;
    std::function<std::string()> get;
    std::function<void(const std::string&)> set;
    const char* defaultId;
    const char* otherId;
};

const ManagerCase Managers[] = {
    {"Board", &GameState::ActiveBoardId, &Managers::BoardManager::GetBoardId, &Managers::BoardManager::SetBoardId,
     "board_design_0", "board_design_1"},
    {"Piece", &GameState::ActivePieceId, &Managers::PieceManager::GetPieceId, &Managers::PieceManager::SetPieceId,
     "piece_design_0", "piece_design_1"},
    {"Dice", &GameState::ActiveDiceId, &Managers::DiceManager::GetDiceId, &Managers::DiceManager::SetDiceId,
     "dice_design_0", "dice_design_1"},
};

class DesignManagersTest : public Test::DesignTest {};

TEST_F(DesignManagersTest, ActiveIdDefaultsAndSetWritesTheRecord) {
    for (const ManagerCase& m : Managers) {
        SCOPED_TRACE(m.name);
        SaveData::Reset();
        SaveData::DeleteLocal();
        SaveData::LoadLocal();
        EXPECT_EQ(m.get(), m.defaultId) << "a new save state";

        SaveData::State().*m.field = "";
        EXPECT_EQ(m.get(), m.defaultId) << "an empty stored id";

        ASSERT_FALSE(SaveData::HasLocal());
        m.set(m.otherId);
        EXPECT_EQ(m.get(), m.otherId);
        ASSERT_TRUE(SaveData::HasLocal()) << "Set writes the record at once";

        // What was written is what a new process reads back.
        Restart();
        SaveData::LoadLocal();
        EXPECT_EQ(SaveData::State().*m.field, m.otherId);
        EXPECT_EQ(m.get(), m.otherId);
    }
}

TEST_F(DesignManagersTest, AnIdWithoutADesignIsKeptAsItIs) {
    // The managers don't judge ids; the match set-up finds no design and keeps its own board.
    SaveData::LoadLocal();
    Managers::BoardManager::SetBoardId("board_design_9");
    EXPECT_EQ(Managers::BoardManager::GetBoardId(), "board_design_9");
}

}  // namespace
}  // namespace Kestrune
