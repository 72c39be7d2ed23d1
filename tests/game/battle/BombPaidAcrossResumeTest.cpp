// A bomb spent on a turn that a kill cut short: the resumed match gives that turn again, and
// pressing the bombs button on it arms without spending a second bomb from the stored stock.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BattleFixture.h"
#include "game/battle/BombsInventory.h"
#include "game/match/MatchResume.h"
#include "game/persistence/MatchSnapshotStore.h"

namespace Kestrune {
namespace {

using DataPersistence::MatchSnapshotStore;
using Enums::GameType;
using Enums::PlayerId;
using Enums::PlayersCount;

class BombPaidAcrossResumeTest : public TestSupport::BattleFixture {
protected:
    // Resumes the stored match in a new engine as the start screen does.
    void Resume(GameType type) {
        const auto snapshot = MatchSnapshotStore::Load();
        ASSERT_TRUE(snapshot);
        Start(type, PlayersCount::Two, Enums::GameMode::Battle, Enums::PlayerColor::Blue, 11,
              MatchResume::Request(*snapshot));
        ASSERT_FALSE(MatchResume::Pending());
    }
    int Stock() { return ButtonOf(PlayerId::One)->GetInventory()->Get(); }
    // Seat One rolls a six with every piece in the yard and presses its button: every piece is
    // armed. Returns the writes of the store the press made.
    int RollAndPress() {
        Roll(PlayerId::One, 6);
        EXPECT_TRUE(ButtonOf(PlayerId::One)->IsSelectable());
        int flushes = 0;
        Engine::PreferenceStore::Current().AfterFlush = [&flushes] { ++flushes; };
        Press(PlayerId::One);
        Engine::PreferenceStore::Current().AfterFlush = nullptr;
        m_Runner->RunFor(0.1);
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(HolderOf(PlayerId::One, i)->IsCarrying()) << "piece " << i;
        return flushes;
    }
};

TEST_F(BombPaidAcrossResumeTest, TheTurnReplayedAfterAKillArmsWithoutASecondCharge) {
    constexpr int Bombs = 3;
    struct Case {
        const char* name;
        GameType type;
        int startStock;
        // The first turn killed once per entry, pressed or not before each kill; the last replay
        // always presses.
        std::vector<bool> pressedBeforeKill;
        int stockAfterReplay;
        bool paidInSnapshot;
    };
    const Case cases[] = {
        {"no press before the kill", GameType::WithBot, Bombs, {false}, Bombs - 1, false},
        {"pressed before the kill", GameType::WithBot, Bombs, {true}, Bombs - 1, true},
        {"pressed, killed, pressed on the replay and killed again", GameType::WithBot, Bombs, {true, true},
         Bombs - 1, true},
        {"pressed, killed, and killed again before the replay's press", GameType::WithBot, Bombs, {true, false},
         Bombs - 1, true},
        {"the last stored bomb pressed before the kill", GameType::WithBot, 1, {true}, 0, true},
        // A pass-and-play stock is the match's own, restored as the turn began: it pays again.
        {"a pass-and-play stock pressed before the kill", GameType::Local, 4, {true}, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Inventory::Bombs::BombsInventory stored(PlayerId::One);
            stored.Add(c.startStock - stored.Get());
        }
        Start(c.type, PlayersCount::Two);
        ASSERT_EQ(Stock(), c.startStock);
        for (size_t k = 0; k < c.pressedBeforeKill.size(); ++k) {
            // The spent bomb and the snapshot saying so go in one write: a kill finds both or
            // neither.
            if (c.pressedBeforeKill[k]) {
                const int flushes = RollAndPress();
                if (k == 0) {
                    EXPECT_EQ(flushes, 1);
                }
            }
            Kill();
            if (c.type == GameType::WithBot) {
                EXPECT_EQ(StoredBombs(), c.paidInSnapshot ? c.startStock - 1 : c.startStock);
            }
            const auto snapshot = MatchSnapshotStore::Load();
            ASSERT_TRUE(snapshot);
            EXPECT_EQ(snapshot->Turn, PlayerId::One);
            EXPECT_EQ(snapshot->Seats[0].BombPaid, c.paidInSnapshot);
            Resume(c.type);
        }
        RollAndPress();
        EXPECT_EQ(Stock(), c.stockAfterReplay);
        if (c.type == GameType::WithBot) {
            EXPECT_EQ(StoredBombs(), c.stockAfterReplay);
        }

        // The six brings a piece out and earns another turn: that one pays again.
        Tap(PieceOf(PlayerId::One, 0));
        Settle();
        EXPECT_FALSE(MatchSnapshotStore::Load()->Seats[0].BombPaid) << "the credit ends with its turn";
        Roll(PlayerId::One, 6);
        ASSERT_TRUE(ButtonOf(PlayerId::One)->IsSelectable());
        Press(PlayerId::One);
        m_Runner->RunFor(0.1);
        EXPECT_EQ(Stock(), std::max(c.stockAfterReplay - 1, 0));
    }
}

}  // namespace
}  // namespace Kestrune
