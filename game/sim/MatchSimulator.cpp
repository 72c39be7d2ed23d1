/*
 * Plays matches of the Game scene on headless engines and turns each into a result and, over a
 * run, a summary. Begin makes a Match from the options, and Build sets up its engine, trace, scene
 * and simulated persons in an order the later steps rely on. Step plays one frame and, when the
 * interrupt plan says so, tears the engine down and builds a new one from the stored snapshot.
 * Trace lines pass through one writer, which prints them and tells the plan. Finish gathers the
 * counts, which Run adds up and Format prints.
 */
#include "game/sim/MatchSimulator.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/sim/BattleSimulation.h"
#include "game/sim/PersonDecisions.h"
#include "game/sim/SimulationTally.h"
#include "game/sim/MatchTrace.h"
#include "game/match/Dice.h"
#include "game/match/GameManager.h"
#include "game/match/GamePlay.h"
#include "game/match/MatchResume.h"
#include "game/match/MatchState.h"
#include "game/match/Piece.h"
#include "game/match/Player.h"
#include "game/match_ui/TimerUI.h"
#include "game/scenes/GameScene.h"
#include "game/match_ui/EntryAdPopup.h"
#include "game/match_ui/GameStartHandler.h"
#include "game/persistence/MatchSnapshotStore.h"
#include "game/persistence/SaveData.h"
#include "game/wallet/CoinsManager.h"
#include "game/session/Session.h"

namespace Kestrune {

using namespace Engine;
using Enums::PlayerId;
using json = nlohmann::ordered_json;

namespace {

// Plays the seats of persons: taps their die, then one of their movable pieces, through the
// buttons, after a short human pause. Runs first in each frame's update, like input would.
class SimulatedPersons : public Component {
public:
    PersonDecisions Decisions;
    std::vector<Ref<Player>> Persons;

protected:
    void Update() override {
        const double now = Time::TimeSinceStart();
        for (const auto& ref : Persons) {
            Player* p = ref.Get();
            if (!p || !p->GetGameObject().ActiveInHierarchy()) continue;
            // The numeric player id is the index, so ids have to stay within 0 to 3.
            Seat& s = m_Seats[static_cast<int>(p->Id)];
            Dice* dice = p->PlayerDice.Get();
            const auto movable = p->GetMovablePieces();
            const bool choosing = std::any_of(movable.begin(), movable.end(), [](Piece* x) { return x->IsEnabled(); });
            const bool dieReady = dice && dice->IsDiceEnabled() && !dice->IsRolling();
            if (!choosing && !dieReady) {
                // Nothing to tap: the pause is dropped, so the next chance draws a fresh one, even
                // if the timer made the move meanwhile.
                s.due = -1;
                continue;
            }
            const int state = choosing ? 2 : 1;
            // A pause is drawn once, on the frame a chance to tap appears or changes from die to
            // piece; later frames just wait for it. With a pause of 0.5 s begun at 10.0, frames
            // before 10.5 do nothing and the first one after presses.
            if (s.due < 0 || s.state != state) {
                s.state = state;
                s.waitTimer = false;
                if (!choosing) {
                    s.due = now + Decisions.DiePause();
                    continue;
                }
                const PersonDecisions::Choosing c = Decisions.StartChoosing(static_cast<int>(movable.size()));
                s.due = now + c.Pause;
                if (c.LeaveToTimer) {
                    // Leave it to the timer; step in only if it never fires.
                    s.waitTimer = true;
                    s.due = now + GameScene::TimerDuration + 2.0;
                }
                continue;
            }
            if (now < s.due) continue;
            // Cleared before the press, so a die or piece still enabled on the next frame waits
            // out a new pause instead of being pressed frame after frame.
            s.due = -1;
            if (state == 1) {
                if (auto* button = dice->GetComponent<Button>()) button->Press();
            } else {
                std::vector<Piece*> enabled;
                for (Piece* x : movable)
                    if (x->IsEnabled()) enabled.push_back(x);
                if (enabled.empty()) continue;
                // The index counts enabled pieces, not all movable ones, so it cannot land on a
                // piece whose button is off.
                Piece* pick = enabled[static_cast<size_t>(Decisions.Pick(static_cast<int>(enabled.size())))];
                if (auto* button = pick->GetComponent<Button>()) button->Press();
            }
        }
    }

private:
    struct Seat {
        // Engine time of the next press; negative while no pause is running.
        double due = -1;
        // 1 when the die waits to be tapped, 2 when a piece is to be chosen, 0 before either.
        int state = 0;
        bool waitTimer = false;
    };
    Seat m_Seats[4];
};

// Dumped without an indent, so each JSON object takes exactly one line. A null stream drops the
// line.
void WriteLine(std::ostream* out, const json& line) {
    if (out) *out << line.dump() << '\n';
}

}  // namespace

// Depends on nothing but the pair, so match i gets the same seed played alone through RunMatch or
// in the middle of Run.
uint64_t MatchSimulator::MatchSeed(uint64_t seed, int index) {
    // splitmix64 of the pair: neighbouring indices give unrelated seeds.
    uint64_t z = seed * 0x9e3779b97f4a7c15ull + static_cast<uint64_t>(index) + 1;
    // Unsigned products wrap modulo 2^64. Both multipliers are odd and each shift-and-xor can be
    // undone, so different sums never end as the same seed: within one run, no two matches share
    // one.
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Fills just what the trace counts. Frames, timeouts, fees, shop opens and interruptions are kept
// elsewhere and stay as they were in the result.
void MatchSimulator::CountInto(MatchResult& result, const MatchTrace::Counts& counts) {
    result.Finished = counts.Ended;
    result.Winner = counts.Winner;
    result.WinnerHasAllHome = counts.WinnerHasAllHome;
    result.Scores = counts.Scores;
    result.Moves = counts.Moves;
    result.Rolls = counts.Rolls;
    result.Captures = counts.Captures;
    result.Arms = counts.Arms;
    result.Lays = counts.Lays;
    result.Explosions = counts.Explosions;
}

std::unique_ptr<MatchSimulator::Match> MatchSimulator::Begin(int index, std::ostream* trace) {
    // The constructor is private and open to this class as a friend; make_unique could not reach
    // it.
    std::unique_ptr<Match> m(new Match());
    // A copy, so the match does not depend on the simulator staying alive. The trace stream is
    // only pointed to and has to outlive the match.
    m->m_Options = m_Options;
    m->m_Trace = trace;
    m->m_Result.Index = index;
    m->m_Result.Seed = MatchSeed(m_Options.Seed, index);
    // Made here and not in Build: one plan lasts through every resume, and its draws go on instead
    // of starting over.
    m->m_Plan = std::make_unique<InterruptPlan>(m->m_Result.Seed, m_Options.InterruptChance);
    // Rounded down: the default 14400 s at a float step of 1/60 gives 863999 frames, as that float
    // lies slightly above 1/60.
    m->m_MaxFrames = static_cast<uint64_t>(m_Options.MaxGameSeconds / m_Options.Step);
    m->Build(nullptr);
    return m;
}

// The trace has to exist before the scene loads, to hear the board being set up, while the dice,
// seats and persons can be found only after it.
void MatchSimulator::Match::Build(const MatchTrace::Counts* resumed, std::any resume) {
    MatchResult& result = m_Result;
    if (!resumed) {
        // The match copies these when its scene is built; another match may choose others later.
        GameManager::SetPlayerCount(m_Options.Players);
        GameManager::SetGameType(m_Options.Type);
        GameManager::SetGameMode(m_Options.Mode);
        GameManager::SetPlayerColor(m_Options.Color);
    }

    m_Runner = std::make_unique<HeadlessRunner>(result.Seed, std::filesystem::path{}, m_Options.Step);
    Kestrune::Engine::Runtime& engine = m_Runner->GetEngine();
    // Every match's engine plays in the host's one session (one save record across the run).
    Session::Current().Attach(engine);
    if (!resumed) {
        // The fee is paid as the set-up popup pays it; a player short of it watches the entry
        // advertisement, whose reward then pays it. A resumed match has paid it already.
        if (DataPersistence::SaveData::HasState() && m_Options.Type == Enums::GameType::WithBot) {
            if (!GameStartHandler::PayEntryFee()) {
                Managers::CoinsManager::Add(EntryAdPopup::Reward, false);
                result.EntryAdWatched = true;
                GameStartHandler::PayEntryFee();
            }
            result.FeePaid = true;
        }
        GameManager::SetBotLevel(m_Options.Bots);
        GameManager::SetSeatOneBot(m_Options.SeatOne);
    }

    GameScene::Register(engine);

    m_Battle = std::make_unique<BattleSimulation>();
    if (!resumed) BattleSimulation::PrepareMatch(m_Options.Type, m_Options.Mode, m_Options.BombStock);
    // The plan hears every line as it is written: a break falls at the end of that frame.
    auto writer = [this](const json& line) {
        // The plan hears the line even with no trace stream, so breaks fall alike with and without
        // a trace. Each line needs a string under "e".
        WriteLine(m_Trace, line);
        m_Plan->Heard(line["e"].get<std::string>());
    };
    if (resumed)
        m_Events = std::make_unique<MatchTrace>(writer, *resumed);
    else
        m_Events = std::make_unique<MatchTrace>(writer, json{{"match", result.Index}, {"seed", result.Seed}});
    m_TurnWatch = GamePlay::OnTurnStart.Subscribe([this](Player*, bool) { OnTurnGiven(); });

    m_Runner->LoadScene(GameScene::Name, std::move(resume));
    // Searches the engine for the dice, seats and results popup, so it has to follow the load.
    m_Events->AttachScene(engine);

    GameObject* driverObject = GameObject::Create("Simulated Persons");
    auto* persons = driverObject->AddComponent<SimulatedPersons>();
    // The persons draw from the match seed, so their choices repeat from run to run. On a resume
    // this is replaced below.
    persons->Decisions.Seed(result.Seed);
    persons->Decisions.TimeoutChance = m_Options.TimeoutChance;
    for (Player* p : engine.FindObjectsOfType<Player>(true))
        if (!p->IsBot()) persons->Persons.emplace_back(p);
    {
        std::vector<Player*> people;
        for (const auto& ref : persons->Persons)
            if (Player* p = ref.Get()) people.push_back(p);
        m_Battle->Attach(people, result.Seed);
    }
    if (resumed) {
        // Has to come after Seed and Attach, which would otherwise overwrite the recalled state.
        // If the count was 3 at the turn and 4 at the break, it goes back to 3, so the replayed
        // timeout is not counted twice.
        persons->Decisions.Rng.SetState(m_PersonsRngAtTurn);
        persons->Decisions.Timeouts = m_TimeoutsAtTurn;
        m_Battle->Recall(m_BattleAtTurn);
    }
    m_Persons = persons;
    // Turns given while the scene was loading found no persons to remember, so the first state is
    // kept here.
    Remember();
}

void MatchSimulator::Match::Remember() {
    auto* persons = dynamic_cast<SimulatedPersons*>(m_Persons.Get());
    // While Build runs m_Persons is still empty. Returning here keeps a turn given during a
    // resume's load from overwriting the state that Build is about to recall.
    if (!persons || !m_Battle) return;
    m_PersonsRngAtTurn = persons->Decisions.Rng.GetState();
    m_TimeoutsAtTurn = persons->Decisions.Timeouts;
    m_BattleAtTurn = m_Battle->Remember();
}

void MatchSimulator::Match::OnTurnGiven() {
    Remember();
    // The resumed trace counts on from the turn's own counts. A break at 18 moves in a turn given
    // at 17 goes back to 17, so when that turn is given again TurnGiven sees the same number and
    // draws no second break.
    m_Plan->TurnGiven(m_Events ? m_Events->GetCounts().Moves : 0);
}

bool MatchSimulator::Match::Interrupt() {
    ++m_Result.Interruptions;
    // Copied before the trace is destroyed, and taken as of the turn: the roll or move made since
    // is replayed after the resume and would be counted twice.
    const MatchTrace::Counts counts = m_Events->GetCountsAtTurn();
    // Nothing of the old engine outlives it; what survives is what the store holds.
    m_Persons.Reset();
    // Subscriptions and the battle helper go before the runner, since they refer to objects of its
    // engine and their handlers call back into this match.
    m_TurnWatch = {};
    m_Events.reset();
    m_Battle.reset();
    m_Runner.reset();
    if (m_Options.Restart) m_Options.Restart();
    const auto snapshot = DataPersistence::MatchSnapshotStore::Load();
    if (!snapshot) {
        // The trace is gone, so Step checks this flag before touching it and Finish reads the
        // counts kept here.
        m_Lost = true;
        m_LostCounts = counts;
        return false;
    }
    // The local counts are only needed during the call, as the new trace copies them.
    Build(&counts, MatchResume::Request(*snapshot));
    ++m_Result.Resumes;
    return true;
}

// Members are destroyed in reverse order of declaration, so the turn watch, trace and battle go
// before the runner, as in Interrupt. Keep m_Runner declared ahead of them.
MatchSimulator::Match::~Match() = default;

bool MatchSimulator::Match::Step() {
    // The frame that ends the match still returns true; the next call returns false without
    // playing. m_Lost comes first because m_Events is null then.
    if (m_Lost || m_Events->GetCounts().Ended || m_Result.Frames >= m_MaxFrames) return false;
    m_Runner->Step();
    // Runs on across resumes, so the time limit covers the whole match and not each engine's
    // share.
    ++m_Result.Frames;
    // Killed at the end of the frame that reached the planned step, before anything else moves.
    if (m_Plan->BreakDue() && !m_Events->GetCounts().Ended) {
        // Cleared before the rebuild, or the break would still be due after the next frame and
        // interrupt the match again.
        m_Plan->Clear();
        if (!Interrupt()) return false;
    }
    return true;
}

MatchSimulator::MatchResult MatchSimulator::Match::Finish() {
    MatchResult result = m_Result;
    // Works on a copy of the result. After a lost match the persons, battle and runner are gone
    // too, so timeouts, shop opens, dice counts and log keep their defaults.
    CountInto(result, m_Events ? m_Events->GetCounts() : m_LostCounts);
    result.GameSeconds = static_cast<double>(result.Frames) * m_Options.Step;
    if (auto* persons = dynamic_cast<SimulatedPersons*>(m_Persons.Get())) result.Timeouts = persons->Decisions.Timeouts;
    if (m_Battle) result.ShopOpens = m_Battle->GetCounts().ShopOpens;
    if (m_Runner)
        if (auto* match = m_Runner->GetEngine().FindService<MatchState>()) {
            result.DiceCounts = match->DiceCounts;
            result.Log = match->Record.Log;
            result.LogComplete = match->Record.Complete;
        }
    return result;
}

MatchSimulator::MatchResult MatchSimulator::RunMatch(int index, std::ostream* trace) {
    auto match = Begin(index, trace);
    while (match->Step()) {
    }
    return match->Finish();
}

MatchSimulator::Summary MatchSimulator::Run(std::ostream* trace, const std::function<void(const MatchResult&)>& each) {
    SimulationTally tally;
    for (int i = 0; i < m_Options.Matches; ++i) {
        // The match and its engine are destroyed inside RunMatch, before the next one begins.
        const MatchResult r = RunMatch(i, trace);
        tally.Add(r);
        if (each) each(r);
    }
    return tally.Finish();
}

std::string MatchSimulator::Format(const Summary& s, const Options& o) {
    char buf[512];
    std::string out;
    // snprintf cuts a text longer than the buffer and still ends it with a null. The buffer is
    // reused, so each piece is appended before the next is formatted.
    std::snprintf(buf, sizeof buf, "matches %d (%s, %s, %d seats, colour %s, seed %llu)\n", s.Matches,
                  std::string(Enums::ToString(o.Type)).c_str(), std::string(Enums::ToString(o.Mode)).c_str(),
                  static_cast<int>(o.Players), std::string(Enums::ToString(o.Color)).c_str(),
                  static_cast<unsigned long long>(o.Seed));
    out += buf;
    if (o.Type == Enums::GameType::WithBot) {
        std::snprintf(buf, sizeof buf, "bots %s, seat One %s\n", std::string(Enums::ToString(o.Bots)).c_str(),
                      o.SeatOne ? std::string(Enums::ToString(*o.SeatOne)).c_str() : "person");
        out += buf;
    }
    std::snprintf(buf, sizeof buf,
                  "finished %d, stuck %d\nmean moves %.1f, mean rolls %.1f, mean game time %.1f s (longest %.1f s)\n",
                  s.Finished, s.Stuck, s.MeanMoves, s.MeanRolls, s.MeanGameSeconds, s.MaxGameSeconds);
    out += buf;
    out += "wins";
    for (int i = 0; i < 4; ++i) {
        auto id = static_cast<PlayerId>(i);
        auto it = s.Wins.find(id);
        // Seats without an entry are left out instead of shown as 0.
        if (it == s.Wins.end()) continue;
        std::snprintf(buf, sizeof buf, " %s %d", std::string(Enums::ToString(id)).c_str(), it->second);
        out += buf;
    }
    // The cast keeps the fraction: 5 captures in 4 matches print 1.25. A run of no matches prints
    // 0.00 instead of dividing by zero.
    std::snprintf(buf, sizeof buf, "\ncaptures %d (%.2f per match), timer moves let run out %d\n", s.Captures,
                  s.Matches ? static_cast<double>(s.Captures) / s.Matches : 0.0, s.Timeouts);
    out += buf;
    if (s.HasWallet) {
        std::snprintf(buf, sizeof buf,
                      "wallet: coins %d, gems %d, earnings %d (entry fees %d, entry advertisements %d)\n"
                      "statistics: games %d, wins %d, seat wins Two %d Three %d Four %d, win streak %d\n",
                      s.Coins, s.Gems, s.Earnings, s.EntryFees, s.EntryAds, s.TotalGames, s.GameWins, s.Player2Wins,
                      s.Player3Wins, s.Player4Wins, s.WinStreak);
        out += buf;
    }
    if (o.InterruptChance > 0) {
        std::snprintf(buf, sizeof buf, "interruptions %d (in %d matches, %.2f per match), resumes %d\n",
                      s.Interruptions, s.MatchesInterrupted,
                      s.Matches ? static_cast<double>(s.Interruptions) / s.Matches : 0.0, s.Resumes);
        out += buf;
    }
    if (o.Mode == Enums::GameMode::Battle) {
        std::snprintf(buf, sizeof buf,
                      "bombs: arms %d, laid %d, explosions %d (%.2f per match, in %d matches), empty-stock presses %d\n",
                      s.Arms, s.Lays, s.Explosions, s.Matches ? static_cast<double>(s.Explosions) / s.Matches : 0.0,
                      s.MatchesWithExplosions, s.ShopOpens);
        out += buf;
    }
    return out;
}

}  // namespace Kestrune
