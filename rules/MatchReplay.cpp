/*
 * Rebuilds a match by driving a fresh state to its end, with dice and bots seeded from the log and
 * persons answering from its choices.
 */
#include "rules/MatchReplay.h"

#include "rules/LocalDieSource.h"
#include "rules/LoggedPersonSeats.h"

namespace Kestrune::Rules {

MatchState MatchReplay::Play(const MoveLog& log, const MatchPlayer::EventSink& events) {
    MatchState match(log.Settings);
    LocalDieSource die(log.DieSeed);
    RandomStream bots(log.BotSeed);
    LoggedPersonSeats persons(log.Choices);
    MatchPlayer player(match, die, bots, persons);
    player.Events = [&](const MatchEvent& e) {
        if (events) events(e);
    };
    player.Start();
    player.PlayToEnd();
    // Leftover choices mean the log and the replay disagree.
    if (!persons.AllUsed()) throw MoveLogError("move log: the match ended before its last choices");
    return match;
}

}  // namespace Kestrune::Rules
