#pragma once
#include <any>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "game/common/Enums.h"
#include "game/common/DiceFaceCounts.h"
#include "game/sim/BattleSimulation.h"
#include "game/sim/InterruptPlan.h"
#include "game/sim/MatchTrace.h"
#include "rules/MoveLog.h"

namespace Kestrune {

// Plays whole matches of the real Game scene headless, at a fixed step, as fast as the CPU
// allows. Bots play themselves; a person's seat is played by tapping its die and then a random
// movable piece after a short random pause, and now and then by letting the turn timer run out.
class MatchSimulator {
public:
    struct Options {
        int Matches = 1;
        uint64_t Seed = 1;
        Enums::PlayersCount Players = Enums::PlayersCount::Four;
        Enums::GameType Type = Enums::GameType::WithBot;
        Enums::GameMode Mode = Enums::GameMode::Classic;
        Enums::PlayerColor Color = Enums::PlayerColor::Blue;
        float Step = 1.0f / 60.0f;
        // A match still running after this much game time counts as stuck.
        double MaxGameSeconds = 4 * 3600;
        // Chance that a person with a single movable piece lets the timer move it.
        double TimeoutChance = 0.15;
        // Battle against bots: seat One's stored bombs at the start of each match (-1: as stored).
        int BombStock = 4;
        // How the bot seats play, and seat One played by a bot of a level (none: the person).
        Enums::BotLevel Bots = Enums::BotLevel::Easy;
        std::optional<Enums::BotLevel> SeatOne;
        // Chance, after each move, that the match is ended abruptly at a random step of the next
        // turn (after its turn line, its roll or its move line) and goes on from its stored
        // snapshot in a new engine, as the game does after being killed. Drawn from a source of
        // the simulator's own (InterruptPlan).
        double InterruptChance = 0;
        // Run between an interruption and reading the snapshot back: what a new process does
        // first (the tool reopens the data folder's stores from disk).
        std::function<void()> Restart;
    };

    struct MatchResult {
        int Index = 0;
        uint64_t Seed = 0;
        bool Finished = false;
        Enums::PlayerId Winner = Enums::PlayerId::One;
        bool WinnerHasAllHome = false;
        bool FeePaid = false;
        bool EntryAdWatched = false;
        int Moves = 0;
        int Rolls = 0;
        int Captures = 0;
        int Timeouts = 0;
        // Battle: arms (presses and bot choices), bombs laid, explosions, empty-stock presses.
        int Arms = 0;
        int Lays = 0;
        int Explosions = 0;
        int ShopOpens = 0;
        // Abrupt ends, and resumes from the snapshot that followed them.
        int Interruptions = 0;
        int Resumes = 0;
        double GameSeconds = 0;
        uint64_t Frames = 0;
        std::vector<std::pair<Enums::PlayerId, int>> Scores;
        // Every seat's rolls by face and kind, as the match counted them.
        std::array<DiceFaceCounts, 4> DiceCounts{};
        // The move log the match wrote for its settlement; whether it holds the whole match.
        Rules::MoveLog Log;
        bool LogComplete = false;
    };

    struct Summary {
        int Matches = 0;
        int Finished = 0;
        int Stuck = 0;
        double MeanMoves = 0;
        double MeanGameSeconds = 0;
        double MaxGameSeconds = 0;
        double MeanRolls = 0;
        int Captures = 0;
        int Timeouts = 0;
        int Arms = 0;
        int Lays = 0;
        int Explosions = 0;
        int ShopOpens = 0;
        int MatchesWithExplosions = 0;
        int Interruptions = 0;
        int Resumes = 0;
        int MatchesInterrupted = 0;
        std::map<Enums::PlayerId, int> Wins;
        std::vector<uint64_t> StuckSeeds;
        // The economy after the run: fees paid, short balances topped up by the entry
        // advertisement's reward, and the wallet and statistics of the save record.
        int EntryFees = 0;
        int EntryAds = 0;
        bool HasWallet = false;
        int Coins = 0, Gems = 0, Earnings = 0;
        int TotalGames = 0, GameWins = 0, Player2Wins = 0, Player3Wins = 0, Player4Wins = 0, WinStreak = 0;
    };

    explicit MatchSimulator(Options options) : m_Options(options) {}

    // The seed of match i of a run seeded with s.
    static uint64_t MatchSeed(uint64_t seed, int index);
    // A match's result as its trace counted it.
    static void CountInto(MatchResult& result, const MatchTrace::Counts& counts);

    // One match being played on an engine of its own, a frame per Step. Several can be stepped in
    // turn in one process: each engine keeps its own match.
    class Match {
    public:
        ~Match();
        // One frame; false once the match has ended or ran out of time.
        bool Step();
        MatchResult Finish();

    private:
        friend class MatchSimulator;
        Match() = default;
        // A new engine playing the match: from its start, or, with `resumed`, on from the
        // stored snapshot the resume has been requested with, the trace counting on from there.
        // `resume`: the Game scene's load arguments resuming a stopped match; none for a new one.
        void Build(const MatchTrace::Counts* resumed, std::any resume = {});
        // Called as each turn is given (the snapshot has just been written).
        void OnTurnGiven();
        // Keeps what the simulated persons had drawn so far.
        void Remember();
        // Ends the engine as a kill would, then resumes; false when nothing could be resumed.
        bool Interrupt();

        Options m_Options;
        MatchResult m_Result;
        std::ostream* m_Trace = nullptr;
        std::unique_ptr<Engine::HeadlessRunner> m_Runner;
        std::unique_ptr<BattleSimulation> m_Battle;
        std::unique_ptr<MatchTrace> m_Events;
        Engine::Subscription m_TurnWatch;
        Engine::Ref<Engine::Component> m_Persons;
        uint64_t m_MaxFrames = 0;
        // The simulator's own chance of interrupting; the match's random sources never see it.
        std::unique_ptr<InterruptPlan> m_Plan;
        bool m_Lost = false;  // interrupted with no snapshot to go on from
        MatchTrace::Counts m_LostCounts;
        // What the simulated persons had drawn when the last turn was given: after a resume
        // they replay the turn the break cut off as they first played it, so every difference
        // from an unbroken run is the match's own.
        Rules::RandomStream::State m_PersonsRngAtTurn{};
        int m_TimeoutsAtTurn = 0;
        BattleSimulation::Memory m_BattleAtTurn;
    };

    // Sets match `index` up; its trace lines go to `trace` when given.
    std::unique_ptr<Match> Begin(int index, std::ostream* trace = nullptr);
    // Plays match `index` to its end.
    MatchResult RunMatch(int index, std::ostream* trace = nullptr);
    // Plays every match; `each` is told about each result as it comes.
    Summary Run(std::ostream* trace = nullptr, const std::function<void(const MatchResult&)>& each = {});
    static std::string Format(const Summary& summary, const Options& options);

private:
    Options m_Options;
};

}  // namespace Kestrune
