/*
 * Plays whole bot matches and checks, while they run, that the drawn pieces and bombs agree with
 * the rules state. The comparing is done in event handlers, at each turn start and once more at
 * the game's end, so the test body only starts a match and runs it until the end handler raises a
 * flag. The handlers and the body share that flag and a counter of comparisons, and both must be
 * reset before each match.
 */
#include <gtest/gtest.h>

#include <string>

#include "BattleFixture.h"
#include "rules/MatchState.h"

namespace Kestrune {
namespace {

using Enums::BotLevel;
using Enums::GameMode;
using Enums::GameType;
using Enums::PlayerId;
using Enums::PlayersCount;

class BoardDrawsTheRules : public TestSupport::BattleFixture {
protected:
    void BeforeLoad() override {
        BattleFixture::BeforeLoad();
        m_Turn = GamePlay::OnTurnStart.Subscribe([this](Player*, bool) { CompareWithTheCore(); });
        m_End = GamePlay::OnGameEnd.Subscribe([this](Player*) {
            m_Ended = true;
            CompareWithTheCore();
        });
    }

    // Every piece stands where the core has it, and its bomb is drawn as the core has it.
    void CompareWithTheCore() {
        // Counted before the assertions, so the trace names this check and a check that stops
        // early still counts.
        ++m_Checks;
        const Rules::MatchState& core = MatchState::Get().CoreAsIs();
        for (Piece* piece : Eng().FindObjectsOfType<Piece>(true)) {
            const Rules::PieceState* state = MatchState::Get().CorePiece(piece->GetOwner(), piece->Id());
            // A failed ASSERT leaves only this function: the remaining pieces go unchecked this
            // turn, but the match plays on.
            ASSERT_NE(state, nullptr) << piece->GetGameObject().Name();
            SCOPED_TRACE(piece->GetGameObject().Name() + " at turn check " + std::to_string(m_Checks));
            EXPECT_EQ(piece->GetSquaresMoved(), state->Squares);
            const auto* holder = dynamic_cast<PieceBomb*>(piece->PieceBombRef());
            ASSERT_NE(holder, nullptr);
            EXPECT_EQ(holder->IsCarrying(), state->Bomb == Rules::BombState::Armed);
            // An armed bomb is still held, so Armed satisfies both this check and the one above,
            // Carried only this one, and Laid neither.
            EXPECT_EQ(holder->IsAvailable(),
                      state->Bomb == Rules::BombState::Carried || state->Bomb == Rules::BombState::Armed);
            const bool laid = state->Bomb == Rules::BombState::Laid;
            EXPECT_EQ(holder->LaidCell(), laid ? state->BombCell : 0);
            EXPECT_EQ(holder->LaidOnBoard() != nullptr, laid);
            if (laid) {
                ASSERT_NE(holder->LaidOnBoard(), nullptr);
                EXPECT_EQ(holder->LaidOnBoard()->GetGameObject().Parent(), piece->CellAt(state->BombCell));
            }
        }
        EXPECT_EQ(core.Seats.size(), static_cast<size_t>(GameManager::GetPlayerCount()));
    }

    Engine::Subscription m_Turn, m_End;
    int m_Checks = 0;
    bool m_Ended = false;
};

// Whole matches of bots on every seat, in Battle: at every turn, and at the end, the board as
// drawn is the rules core's, pieces and bombs alike.
TEST_F(BoardDrawsTheRules, AtEveryTurnOfWholeBotMatches) {
    struct Case {
        PlayersCount players;
        BotLevel level;
        uint64_t seed;
    };
    const Case cases[] = {
        {PlayersCount::Two, BotLevel::Easy, 21},
        {PlayersCount::Three, BotLevel::Hard, 22},
        {PlayersCount::Four, BotLevel::Normal, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.players) << " seats, seed " << c.seed);
        // A flag left true by the previous match would end the next RunUntil at once.
        m_Checks = 0;
        m_Ended = false;
        GameManager::SetBotLevel(c.level);
        GameManager::SetSeatOneBot(c.level);
        Start(GameType::WithBot, c.players, GameMode::Battle, Enums::PlayerColor::Blue, c.seed);
        m_Runner->RunUntil([&] { return m_Ended; }, 4 * 3600);
        EXPECT_TRUE(m_Ended);
        // Without this, a match whose turn handler hardly fired would pass having compared almost
        // nothing.
        EXPECT_GT(m_Checks, 10);
        StopGame();
    }
}

}  // namespace
}  // namespace Kestrune
