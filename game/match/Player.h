#pragma once
#include <optional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "game/common/Enums.h"
#include "game/persistence/MatchSnapshot.h"
#include "game/match/BotStrategy.h"
#include "rules/SeatState.h"

namespace Kestrune {

class Dice;
class Piece;
class TimerView;
class NameTagView;
class AvatarView;
class SeatBombs;

// One seat: its die, its pieces, its name tag, avatar and turn timer. Told by the turn manager
// when its turn starts; rolls (or lets its person roll), enables the movable pieces, moves one
// (a bot's or the timer's choice, or the person's tap) and reports back.
class Player : public Engine::Component {
public:
    static constexpr float BotDelay = 0.1f;

    Enums::PlayerId Id = Enums::PlayerId::One;
    Engine::Ref<Dice> PlayerDice;
    // The bombs button and the manual-roll button; either may be absent.
    Engine::Ref<Engine::GameObject> BombsButton;
    Engine::Ref<Engine::GameObject> ManualRollButton;
    Engine::Ref<TimerView> TimerRef;
    Engine::Ref<NameTagView> NameTag;
    Engine::Ref<AvatarView> AvatarRef;

    Engine::Event<Enums::PlayerId> PieceMoved;
    Engine::Event<Enums::PlayerId> NothingToMove;

    // Called by the turn manager.
    void EnableTap();
    void DisableTap();
    bool IsOutOfPieces() const { return m_Pieces.empty(); }
    // What the rules remember of this seat: its empty rolls, its forced six, its last roll.
    bool IsSkipTurnsExceeded() const { return GetSkipTurns() > 2; }
    bool IsFreeTurnTaken() const;
    int GetCurrentToken() const;
    Enums::PlayerId GetPlayerId() const { return Id; }
    void Remove();

    // Called by the board set-up.
    void SetColor(Enums::PlayerColor color);
    void AddPiece(Piece* piece);

    std::vector<Piece*> GetPieces() const;
    std::vector<Piece*> GetMovablePieces() const;
    Enums::PlayerColor GetColor() const { return m_Color; }
    AvatarView* GetAvatar() const;
    int GetScore() const;
    // The base name, without " (You)".
    std::string GetName() const { return m_Name; }
    // The name people read: the tag's, without " (You)" ("Player 3" in pass-and-play).
    std::string ShownName() const { return m_ShownName; }
    int GetSkipTurns() const;
    // Against bots every seat but One; seat One too when the match has it played by a bot.
    bool IsBot() const;
    // How this seat plays when it is a bot.
    Enums::BotLevel GetBotLevel() const;
    // Every piece of the match, as a bot sees the board.
    BotStrategy::Board GetBoard() const;
    // The component on the bombs button object; none without one.
    SeatBombs* GetBombsButton() const;

    void StartAutoMove();
    void EnableAndRoll();
    // Presets the die to show `roll` (clamped to 1-6) on its next roll.
    void SetDiceRoll(int roll);
    void SetName();
    // A resumed match: pieces, bombs and counts as the snapshot's seat has them.
    void Restore(const DataPersistence::MatchSnapshot::Seat& seat);
    // The manual-roll button takes presses now (this seat's turn, before a piece moves).
    bool IsManualRollEnabled() const { return m_ManualRollEnabled && ManualRollButton.IsAlive(); }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnBoardSetupComplete(const std::vector<Player*>& players);
    void OnRoll(Enums::PlayerId id, int value);
    void AutoMoveOrWait();
    void OnPieceMoveStart(Piece* piece);
    void OnPieceMoveEnd(Piece* piece);
    void DeactivatePieces();
    void ShowTimer(bool shown);
    // Battle and manual-roll hooks: those features drive their buttons from these points.
    void SetUpBombsButton();
    void EnableBombsButton();
    void DisableBombsButton();
    void AfterMoveBombs(Piece* piece);
    void ArmBombsIfChosen(Piece* piece);
    void SetManualRollEnabled(bool enabled);
    // This seat in the rules' state; null when it does not play (or no match runs).
    Rules::SeatState* CoreSeat() const;

    std::vector<Engine::Ref<Piece>> m_Pieces;
    std::vector<Engine::Ref<Piece>> m_MovablePieces;
    // The four seats, as set-up told them.
    std::vector<Engine::Ref<Player>> m_Seats;
    Enums::PlayerColor m_Color = Enums::PlayerColor::Blue;
    bool m_ManualRollEnabled = false;
    // A resumed pass-and-play Battle seat's bombs left, for its button's stock of the match.
    std::optional<int> m_RestoredBombs;
    std::string m_Name;
    std::string m_ShownName;
    Engine::Subscription m_RollSubscription;
    std::map<uint64_t, std::pair<Engine::Subscription, Engine::Subscription>> m_PieceSubscriptions;
    Engine::CallHandle m_BotRoll;
    Engine::CallHandle m_BotMove;
    Engine::CallHandle m_AutoMove;
};

}  // namespace Kestrune
