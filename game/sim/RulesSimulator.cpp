/*
 * Plays numbered matches one after another on the rules core and gathers their results into a
 * summary. Each match gets its own seed from the option seed and its index, then passes through a
 * fixed order: settings, entry fee, play, payout, end of trace, result. The payout has to come
 * before the trace is ended, because the closing wallet line is read from the save record that the
 * payout changes.
 */
#include "game/sim/RulesSimulator.h"


#include "game/match/GameManager.h"
#include "game/match_ui/EntryAdPopup.h"
#include "game/match_ui/GameStartHandler.h"
#include "game/persistence/SaveData.h"
#include "game/sim/BattleSimulation.h"
#include "game/sim/RulesMatch.h"
#include "game/sim/SimulationTally.h"
#include "game/sim/SimulatedWallet.h"
#include "game/wallet/ProfileManager.h"
#include "rules/RewardTable.h"

namespace Kestrune {

using Rules::PlayerId;

namespace {

// The results as the results popup pays them: statistics, and seat One's reward against bots.
void PayResults(const Rules::MatchState& match, const std::vector<std::pair<PlayerId, int>>& rewards) {
    // Without a save record there are no statistics to count and no wallet to credit.
    if (!ProfileManager::TryData()) return;
    switch (match.Winner) {
        case PlayerId::One: ProfileManager::IncreaseGameWins(); break;
        case PlayerId::Two: ProfileManager::IncreasePlayer2Wins(); break;
        case PlayerId::Three: ProfileManager::IncreasePlayer3Wins(); break;
        case PlayerId::Four: ProfileManager::IncreasePlayer4Wins(); break;
    }
    ProfileManager::IncreaseTotalGames();
    // The statistics above count for every type of match, but only a match against bots goes on to
    // pay coins.
    if (match.Settings.Type != Rules::GameType::WithBot) return;
    for (const auto& [id, reward] : rewards)
        if (id == PlayerId::One) SimulatedWallet::Credit(reward);
}

}  // namespace

Rules::MatchSettings RulesSimulator::SettingsOf(const MatchSimulator::Options& o) {
    Rules::MatchSettings s;
    // These casts carry the number across, so the game's enums and the rules' enums must keep the
    // same values in step.
    s.Mode = static_cast<Rules::GameMode>(o.Mode);
    s.Type = static_cast<Rules::GameType>(o.Type);
    s.Color = static_cast<Rules::PlayerColor>(o.Color);
    s.Count = static_cast<int>(o.Players);
    s.Bots = static_cast<Rules::BotLevel>(o.Bots);
    // Left unset, seat One is a person, and the trace's start line says so.
    if (o.SeatOne) s.SeatOneBot = static_cast<Rules::BotLevel>(*o.SeatOne);
    return s;
}

// The die's seed is the first draw of a fresh stream, so repeated calls with one match seed agree.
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

    RulesMatch match(m_Options, index, result.Seed, trace, log);
    match.Play();
    const auto rewards = Rules::RewardTable::Of(match.State());
    PayResults(match.State(), rewards);
    match.Trace().End(match.State(), rewards);

    // The counts come from the trace, which steps back to the turn's start at a break, so a
    // replayed turn is counted once.
    MatchSimulator::CountInto(result, match.Trace().GetCounts());
    result.Timeouts = match.Persons().Timeouts();
    result.ShopOpens = match.Persons().ShopOpens();
    // A break resumes within the same call, so one number serves for both.
    result.Interruptions = result.Resumes = match.Interruptions();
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
