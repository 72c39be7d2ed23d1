#pragma once
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/match/MatchState.h"
#include "game/persistence/MatchSnapshot.h"

namespace Kestrune {

class Piece;
class Player;

// Runs a match once the board is set up: which seats play, whose turn it is, the bonus turns,
// and the end when one seat has brought all four pieces home.
class GamePlay : public Engine::Component {
public:
    // Raised once when the match is over, with the seat that finished all its pieces.
    static inline const MatchEvent<Player*> OnGameEnd{&MatchState::GameEnd};
    // Raised each time a seat's turn starts, with whether its die was preset to a six.
    static inline const MatchEvent<Player*, bool> OnTurnStart{&MatchState::TurnStart};
    // Raised when a stopped match has been laid out again from its snapshot.
    static inline const MatchEvent<const std::vector<Player*>&> OnResumed{&MatchState::Resumed};
    // Raised when a seat has just spent a stored bomb on this turn's arming, inside the
    // SaveBatch that spends it: the turn's snapshot is written again saying so, in that batch.
    static inline const MatchEvent<Player&> OnBombPaid{&MatchState::BombPaid};

    // The piece whose move started last; none once its match has gone.
    static Piece* CurrentPiece();
    static void SetCurrentPiece(Piece* piece);
    // A piece is flying back to its yard: dice don't roll and no second piece is sent home.
    static bool WaitForBackOff() {
        const MatchState* m = MatchState::Find();
        return m && m->WaitForBackOff;
    }
    static void SetWaitForBackOff(bool waiting) { MatchState::Get().WaitForBackOff = waiting; }

    const std::vector<Player*>& GetPlayers() const { return m_Players; }
    // Whose turn it is, as the rules say, among GetPlayers().
    int GetTurnIndex() const;
    bool IsGameOver() const { return m_GameOver; }

    // How often the turn's snapshot is written again with the clock of now: a kill, which gives
    // no warning, loses at most this much of the match clock.
    static constexpr double ClockKeepSeconds = 1.0;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnBoardSetupComplete(const std::vector<Player*>& players);
    void Resume(const DataPersistence::MatchSnapshot& snapshot);
    // The resumed match's log and settlement details, as the snapshot kept them.
    static void RestoreRecord(MatchState& match, const DataPersistence::MatchSnapshot& snapshot);
    void ListenTo(Player* seat);
    void GiveTurn(int index, bool forceSix);
    void ChangeTurn(bool forceSix);
    // A seat reported its move resolved or its roll empty: the rules give the next turn or end.
    void CheckNextAction(Player* seat);
    void EndMatch(Player* winner);
    // The app is leaving the screen or closing: the snapshot of the turn under way is written
    // again with the clock of now.
    void KeepSnapshot();
    // The seat spent a stored bomb on the turn under way: a resume, giving the turn again,
    // must not charge it a second time.
    void KeepBombPaid(Player& seat);

    std::vector<Player*> m_Players;
    std::map<int, std::pair<Engine::Subscription, Engine::Subscription>> m_SeatSubscriptions;
    // Taken as the current turn was given: the last state with every move resolved.
    std::optional<DataPersistence::MatchSnapshot> m_TurnSnapshot;
    bool m_GameOver = false;
    double m_ClockKept = 0;
};

}  // namespace Kestrune
