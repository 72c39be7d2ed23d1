#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/common/Enums.h"
#include "game/common/DiceFaceCounts.h"
#include "game/match/DiceSource.h"
#include "game/match/MatchRecord.h"
#include "rules/MatchState.h"
#include "rules/RandomStream.h"

namespace Kestrune::Engine {
class GameObject;
}

namespace Kestrune {

class Bomb;
class Piece;
class Player;
class Square;

// What one match shares between its dice, pieces, seats and bombs, owned by the engine that plays
// it: the piece in play, the back-off flag, the last moved and last capturing pieces, the
// settings the match started with, and the match's events. A second engine in the same process
// (another match, a test) has its own; the flags and settings go when the match's scene goes, so
// a new match never sees the last one's. The names the rules use stay (GamePlay::CurrentPiece(),
// GameManager::GetGameMode(), GamePlay::OnGameEnd...): they reach this object.
class MatchState : public Engine::EngineService {
public:
    struct Settings {
        Enums::GameMode Mode = Enums::GameMode::Classic;
        Enums::GameType Type = Enums::GameType::WithBot;
        Enums::PlayerColor Color = Enums::PlayerColor::Blue;
        Enums::PlayersCount Count = Enums::PlayersCount::Two;
        // How the bot seats play; seat One stays the person unless the simulator plays it too.
        Enums::BotLevel Bots = Enums::BotLevel::Easy;
        std::optional<Enums::BotLevel> SeatOneBot;
        // The entry fee was taken for this match (never for a development start of the scene).
        bool FeePaid = false;
        // The server started this match: its id, and the die seed it fixed for it. None: a
        // match of the device alone, settled when the server can be reached.
        std::optional<std::string> ServerMatchId;
        std::optional<uint64_t> ServerDieSeed;
        // The completion token of the entry ad that paid the fee of an offline match.
        std::string EntryAdToken;
    };

    // The current engine's.
    static MatchState& Get() { return Engine::Runtime::Current().Service<MatchState>(); }
    // The current engine's when one exists and has been used; null otherwise.
    static MatchState* Find() {
        return Engine::Runtime::HasCurrent() ? Engine::Runtime::Current().FindService<MatchState>() : nullptr;
    }

    // The Game scene starts a match with the settings chosen for it; they hold until it goes.
    void Begin(const Settings& settings);
    // The rules' words for `settings`.
    static Rules::MatchSettings RulesSettings(const Settings& settings);
    const std::optional<Settings>& MatchSettings() const { return m_Settings; }

    Engine::Ref<Piece> CurrentPiece;
    bool WaitForBackOff = false;
    bool CollisionInProgress = false;
    // The rules' state of this match, its one owner: whose turn, the extra turn and forced six,
    // the last moved piece and the capturer, every seat's flags, where every piece stands and
    // what became of every bomb. The components change it only through its steps (Roll, Arm,
    // Move, and Rules::MatchLayout for a position laid out by hand) and draw what it says.
    // Core() first takes the board design's cells as the scene has them.
    Rules::MatchState& Core();
    const Rules::MatchState& CoreAsIs() const { return m_Core; }
    Rules::MatchState& CoreAsIs() { return m_Core; }
    // The core's piece for a scene piece's seat and number; null when the match has none.
    const Rules::PieceState* CorePiece(Enums::PlayerId seat, int piece) const;
    // The piece of the scene `ref` names; null when there is none.
    Piece* PieceOf(const std::optional<Rules::PieceRef>& ref) const;
    // What a step of the core decided that the components show later, once the animations
    // reach it: captures and explosions as a move ends, bombs laid, the next turn or the end.
    void Follow(const Rules::MatchEvents& events);
    // Takes the first such event of `kind` whose seat (and piece, unless -1) match; none if none.
    std::optional<Rules::MatchEvent> TakeDecided(Rules::MatchEvent::Kind kind, Enums::PlayerId seat, int piece = -1);
    // Takes the next turn or the end the core decided; none while nothing is decided.
    std::optional<Rules::MatchEvent> TakeNextTurn();
    // The dice of this match draw from Die; every finished roll is counted by seat.
    DiceSource Die;
    // The bots' choices (and the timer's of a person's only piece) draw from Bots, seeded with
    // the dice: a stream of the rules, never the engine's, which the animations share.
    Rules::RandomStream Bots;
    std::array<DiceFaceCounts, 4> DiceCounts{};
    // The match's move log and what its settlement needs, written as it is played.
    MatchRecord Record;
    const DiceFaceCounts& CountsOf(Enums::PlayerId seat) const { return DiceCounts[static_cast<size_t>(seat)]; }

    Engine::Event<Player*> GameEnd;
    // A stopped match has been laid out again, before its turn is given.
    Engine::Event<const std::vector<Player*>&> Resumed;
    Engine::Event<Player*, bool> TurnStart;
    Engine::Event<const std::vector<Player*>&> BoardSetupComplete;
    Engine::Event<Engine::Vec3> PieceMove;
    Engine::Event<Engine::Vec3> PieceReset;
    Engine::Event<Engine::Vec3> PieceAtEnd;
    Engine::Event<Piece&, Piece&> PieceCaptured;
    Engine::Event<Piece&> PieceFinished;
    Engine::Event<Engine::Vec3> BombExplode;
    Engine::Event<Bomb&, Piece&> BombDetonate;
    Engine::Event<Piece&, Engine::GameObject&> BombPlaced;
    Engine::Event<Player&, const std::vector<int>&> BombsArmed;
    Engine::Event<Player&> BombPaid;

    // Seconds the match has been played, across a resume.
    double ClockSeconds() const;
    void SetClockSeconds(double seconds);

    void OnSceneUnload() override;

private:
    double m_StartedAt = 0;
    Rules::MatchState m_Core;
    // The scene's pieces and cells, found once the board is laid out.
    struct SceneCell {
        Engine::Ref<Kestrune::Square> Cell;
        int Number = 0;
    };
    mutable std::vector<Engine::Ref<Piece>> m_Pieces;
    std::vector<SceneCell> m_Cells;
    Rules::MatchEvents m_Decided;
    const std::vector<Engine::Ref<Piece>>& ScenePieces() const;
    void ReadCells();
    void ClearFlags();
    std::optional<Settings> m_Settings;
};

// A match event reached by its static name (GamePlay::OnGameEnd and the like): subscribing and
// raising go to the event of the current engine's match.
template <typename... Args>
class MatchEvent {
public:
    using Member = Engine::Event<Args...> MatchState::*;
    constexpr explicit MatchEvent(Member member) : m_Member(member) {}

    [[nodiscard]] Engine::Subscription Subscribe(std::function<void(Args...)> callback) const {
        return (MatchState::Get().*m_Member).Subscribe(std::move(callback));
    }
    void Raise(Args... args) const { (MatchState::Get().*m_Member).Raise(args...); }
    size_t ListenerCount() const {
        MatchState* m = MatchState::Find();
        return m ? (m->*m_Member).ListenerCount() : 0;
    }

private:
    Member m_Member;
};

}  // namespace Kestrune
