#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "GameFixture.h"
#include "MatchBoard.h"
#include "game/match/AvatarView.h"
#include "game/match/MatchResume.h"
#include "game/match_ui/TimeSpentDisplay.h"
#include "game/persistence/MatchSnapshotStore.h"
#include "game/widgets/DieView.h"

namespace Kestrune {
namespace {

using Enums::GameMode;
using Enums::GameType;
using Enums::PlayerId;
using Enums::PlayersCount;

class ResumeLooksAsItWas : public TestSupport::GameFixture, public TestSupport::MatchBoard {
protected:
    void BeforeLoad() override { Runner = m_Runner.get(); }

    struct Look {
        std::string design;
        int face = 0;
        // The face the die is drawn showing, pips and all (0: blank).
        int drawn = 0;
        int avatar = -1;
        bool operator==(const Look&) const = default;
        friend void PrintTo(const Look& l, std::ostream* os) {
            *os << l.design << " face " << l.face << " drawn " << l.drawn << " avatar " << l.avatar;
        }
    };
    static int Drawn(const Dice& dice) {
        const auto* view = dice.DiceMesh->GetComponent<UI::DieView>();
        return view && view->style.showPips ? view->FaceShowing() : 0;
    }
    std::map<PlayerId, Look> Looks() {
        std::map<PlayerId, Look> out;
        for (Player* p : Eng().FindObjectsOfType<Player>())
            if (GameManager::SeatPlays(p->Id, GameManager::GetPlayerCount()))
                out[p->Id] = {p->PlayerDice->DesignId(), p->PlayerDice->LastFace(), Drawn(*p->PlayerDice.Get()),
                             p->GetAvatar()->FaceNumber()};
        return out;
    }
    double Clock() { return Eng().FindObjectOfType<TimeSpentDisplay>()->GetElapsedTime(); }
};

// The game is killed while seat One's person thinks over a turn, a few turns in, and started
// again (on other seeds, as a new process would be): "Resume match" brings back every seat's
// avatar, its die's design and the face its last roll shows, and the match clock goes on from
// where it stood, not from the start of the turn.
TEST_F(ResumeLooksAsItWas, AfterAKillWhileAPersonThinks) {
    struct Case {
        GameMode mode;
        PlayersCount count;
        uint64_t seed;
    };
    const Case cases[] = {{GameMode::Classic, PlayersCount::Four, 31}, {GameMode::Battle, PlayersCount::Three, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Enums::ToString(c.mode));
        StartMatch(GameType::WithBot, c.count, c.mode, Enums::PlayerColor::Blue, c.seed);
        // Against bots seat One's first roll is a six: out, and the bots play their turns.
        Roll(PlayerId::One, 6);
        Tap(PieceOf(PlayerId::One, 0));
        Settle();
        Roll(PlayerId::One, 2);
        Tap(PieceOf(PlayerId::One, 0));
        Runner->RunUntil([&] { return Seat(PlayerId::One)->PlayerDice->IsDiceEnabled(); }, 120);
        ASSERT_TRUE(Seat(PlayerId::One)->PlayerDice->IsDiceEnabled()) << "seat One's turn again";
        Runner->RunFor(8);  // the person thinks
        const auto before = Looks();
        const double clock = Clock();
        for (const auto& [id, look] : before)
            if (id != PlayerId::One) {
                EXPECT_GT(look.face, 0) << Enums::ToString(id) << " has rolled";
                EXPECT_EQ(look.drawn, look.face);
            }
        Kill();
        const auto snapshot = DataPersistence::MatchSnapshotStore::Load();
        ASSERT_TRUE(snapshot);
        StartMatch(snapshot->Type, snapshot->Count, snapshot->Mode, Enums::PlayerColor::Blue, c.seed + 1000,
                   MatchResume::Request(*snapshot));
        Runner->RunFor(0.5);
        const auto after = Looks();
        for (const auto& [id, look] : before) {
            SCOPED_TRACE(Enums::ToString(id));
            // Seat One's die waits for its roll again, blank as every die waiting is.
            const Look expected = id == PlayerId::One ? Look{look.design, 0, 0, look.avatar} : look;
            EXPECT_EQ(after.at(id), expected);
        }
        EXPECT_GE(Clock(), clock - 1.0) << "the clock went back";
        EXPECT_LE(Clock(), clock + 1.0);
    }
}

}  // namespace
}  // namespace Kestrune
