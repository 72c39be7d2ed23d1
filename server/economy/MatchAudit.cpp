/*
 * Replays a move log on the rules core and takes seat One's rank, reward and captures from the
 * replay, together with the tokens of the chosen faces. Unreadable logs, illegal steps and
 * unfinished matches are refused as "IllegalLog". The tokens are only collected here; redeeming
 * them is left to the caller.
 */
#include "server/economy/MatchAudit.h"

#include <stdexcept>

#include "rules/MatchReplay.h"
#include "rules/RewardTable.h"
#include "server/economy/EconomyRefusal.h"

namespace Kestrune::Server {

MatchAudit MatchAudit::Of(const std::string& logText) {
    try {
        return Of(Rules::MoveLog::Read(logText));
    } catch (const Rules::MoveLogError& e) {
        throw EconomyRefusal("IllegalLog", e.what());
    }
}

MatchAudit MatchAudit::Of(const Rules::MoveLog& log) {
    if (log.Settings.SeatOneBot) throw EconomyRefusal("IllegalLog", "move log: seat One is a person's seat");
    MatchAudit audit;
    audit.Log = log;
    Rules::MatchState end;
    try {
        end = Rules::MatchReplay::Play(log, [&audit](const Rules::MatchEvent& e) {
            if (e.What == Rules::MatchEvent::Kind::Capture && e.Seat == Rules::PlayerId::One) ++audit.Outcome.Captures;
        });
    } catch (const Rules::MoveLogError& e) {
        throw EconomyRefusal("IllegalLog", e.what());
    } catch (const std::logic_error& e) {
        throw EconomyRefusal("IllegalLog", std::string("move log: the rules refused a step: ") + e.what());
    }
    if (!end.Over) throw EconomyRefusal("IllegalLog", "move log: the match did not end");
    audit.Outcome.Winner = end.Winner;
    const auto rewards = Rules::RewardTable::Of(end);
    // The position in the list gives the rank: seat One at index 2 is ranked 3 and gets that
    // entry's reward.
    for (size_t i = 0; i < rewards.size(); ++i) {
        if (rewards[i].first != Rules::PlayerId::One) continue;
        audit.Outcome.Rank = static_cast<int>(i) + 1;
        audit.Outcome.Reward = rewards[i].second;
    }
    // Repeated tokens are kept, so redeeming the list refuses the second use.
    for (const auto& c : log.Choices)
        if (c.What == Rules::MoveLog::Choice::Kind::Face) audit.FaceTokens.push_back(c.AdToken);
    return audit;
}

}  // namespace Kestrune::Server
