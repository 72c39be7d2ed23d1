#include "game/sim/RulesSimulator.h"

#include <nlohmann/json.hpp>

#include "game/match/GameManager.h"
#include "game/match_ui/EntryAdPopup.h"
#include "game/match_ui/GameStartHandler.h"
#include "game/persistence/SaveData.h"
#include "game/sim/BattleSimulation.h"
#include "game/sim/RulesTrace.h"
#include "game/sim/SimulatedPersonSeats.h"
#include "game/sim/SimulationTally.h"
#include "game/sim/SimulatedWallet.h"
#include "game/wallet/ProfileManager.h"
#include "rules/LocalDieSource.h"
#include "rules/MatchPlayer.h"
#include "rules/MatchSeeds.h"
#include "rules/RewardTable.h"

namespace Kestrune {

using json = nlohmann::ordered_json;
using Rules::PlayerId;

namespace {

void WriteLine(std::ostream* out, const json& line) {
    if (out) *out << line.dump() << '\n';
}

// The results as the results popup pays them: statistics, and seat One's reward against bots.
void PayResults(const Rules::MatchState& match, const std::vector<std::pair<PlayerId, int>>& rewards) {
    if (!ProfileManager::TryData()) return;
    switch (match.Winner) {
        case PlayerId::One: ProfileManager::IncreaseGameWins(); break;
        case PlayerId::Two: ProfileManager::IncreasePlayer2Wins(); break;
        case PlayerId::Three: ProfileManager::IncreasePlayer3Wins(); break;
        case PlayerId::Four: ProfileManager::IncreasePlayer4Wins(); break;
    }
    ProfileManager::IncreaseTotalGames();
    if (match.Settings.Type != Rules::GameType::WithBot) return;
    for (const auto& [id, reward] : rewards)
        if (id == PlayerId::One) SimulatedWallet::Credit(reward);
}

}  // namespace

Rules::MatchSettings RulesSimulator::SettingsOf(const MatchSimulator::Options& o) {
    Rules::MatchSettings s;
    s.Mode = static_cast<Rules::GameMode>(o.Mode);
    s.Type = static_cast<Rules::GameType>(o.Type);
    s.Color = static_cast<Rules::PlayerColor>(o.Color);
    s.Count = static_cast<int>(o.Players);
    s.Bots = static_cast<Rules::BotLevel>(o.Bots);
    if (o.SeatOne) s.SeatOneBot = static_cast<Rules::BotLevel>(*o.SeatOne);
    return s;
}

uint64_t RulesSimulator::DieSeedOf(uint64_t matchSeed) { return Rules::RandomStream(matchSeed).Next(); }

MatchSimulator::MatchResult RulesSimulator::RunMatch(int index, std::ostream* trace, Rules::MoveLog* log) {
    MatchSimulator::MatchResult result;
    result.Index = index;
    result.Seed = MatchSimulator::MatchSeed(m_Options.Seed, index);
    GameManager::SetPlayerCount(m_Options.Players);
    GameManager::SetGameType(m_Options.Type);
    GameManager::SetGameMode(m_Options.Mode);
    GameManager::SetPlayerColor(m_Options.Color);
    // The fee is paid as the set-up popup pays it; a player short of it watches the entry
    // advertisement, whose reward then pays it.
    if (DataPersistence::SaveData::HasState() && m_Options.Type == Enums::GameType::WithBot) {
        if (!GameStartHandler::PayEntryFee()) {
            SimulatedWallet::Credit(EntryAdPopup::Reward);
            result.EntryAdWatched = true;
            GameStartHandler::PayEntryFee();
        }
        result.FeePaid = true;
    }
    GameManager::SetBotLevel(m_Options.Bots);
    GameManager::SetSeatOneBot(m_Options.SeatOne);
    BattleSimulation::PrepareMatch(m_Options.Type, m_Options.Mode, m_Options.BombStock);

    const uint64_t dieSeed = DieSeedOf(result.Seed);
    Rules::LocalDieSource die(dieSeed);
    Rules::RandomStream bots(Rules::MatchSeeds::BotsFrom(dieSeed));
    Rules::MatchState match(SettingsOf(m_Options));
    SimulatedPersonSeats persons(result.Seed, m_Options.TimeoutChance);
    if (log) *log = {match.Settings, Rules::MoveLog::RulesVersion, dieSeed, Rules::MatchSeeds::BotsFrom(dieSeed), {}};

    RulesTrace events([trace](const json& line) { WriteLine(trace, line); },
                      json{{"match", result.Index}, {"seed", result.Seed}});
    events.Start(match);
    Rules::MatchPlayer player(match, die, bots, persons);
    player.Events = [&](const Rules::MatchEvent& e) {
        events.Tell(e, match);
        if (e.What == Rules::MatchEvent::Kind::Capture && e.Seat == PlayerId::One && ProfileManager::TryData())
            ProfileManager::IncreasePawnCaptures();
    };
    if (log) player.Choices = [log](const Rules::MoveLog::Choice& c) { log->Choices.push_back(c); };
    player.Start();
    player.PlayToEnd();
    const auto rewards = Rules::RewardTable::Of(match);
    PayResults(match, rewards);
    events.End(match, rewards);

    const MatchTrace::Counts& counts = events.GetCounts();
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
    result.Timeouts = persons.Timeouts();
    result.ShopOpens = persons.ShopOpens();
    return result;
}

MatchSimulator::Summary RulesSimulator::Run(std::ostream* trace,
                                            const std::function<void(const MatchSimulator::MatchResult&)>& each) {
    SimulationTally tally;
    for (int i = 0; i < m_Options.Matches; ++i) {
        const MatchSimulator::MatchResult r = RunMatch(i, trace);
        tally.Add(r);
        if (each) each(r);
    }
    return tally.Finish();
}

}  // namespace Kestrune
