/*
 * Plays a whole match on the rules core without a server and returns its move log, ready to be
 * sent for settlement. The bots' seed is derived from the die seed, so the same settings, die seed
 * and face tokens give the same log. Choices reach the log in two ways: the player's callback
 * appends what it reports, and FirstPiece appends each chosen face with its token. Both write to
 * the one log that Play owns, and the callback is set before the match starts so that no choice is
 * missed.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "rules/LocalDieSource.h"
#include "rules/MatchPlayer.h"
#include "rules/MatchSeeds.h"
#include "rules/MoveLog.h"

namespace Kestrune::Server::Tests {

// Move logs of whole matches, played on the rules core as a device would: each person moves its
// first movable piece, and the person's first rolls may have chosen faces, each paid by a token.
class EconomyLogs {
public:
    static Rules::MatchSettings AgainstBots(int seats = 2) {
        Rules::MatchSettings s;
        s.Type = Rules::GameType::WithBot;
        s.Count = seats;
        return s;
    }
    static Rules::MatchSettings PassAndPlay(int seats = 2) {
        Rules::MatchSettings s = AgainstBots(seats);
        s.Type = Rules::GameType::Local;
        return s;
    }

    static Rules::MoveLog Play(const Rules::MatchSettings& settings, uint64_t dieSeed,
                               const std::vector<std::string>& faceTokens = {}) {
        Rules::MoveLog log{settings, Rules::MoveLog::RulesVersion, dieSeed, Rules::MatchSeeds::BotsFrom(dieSeed), {}};
        Rules::MatchState match(settings);
        Rules::LocalDieSource die(log.DieSeed);
        Rules::RandomStream bots(log.BotSeed);
        FirstPiece persons(log, faceTokens);
        Rules::MatchPlayer player(match, die, bots, persons);
        player.Choices = [&log](const Rules::MoveLog::Choice& c) { log.Choices.push_back(c); };
        player.Start();
        player.PlayToEnd();
        return log;
    }

private:
    class FirstPiece : public Rules::PersonSeats {
    public:
        FirstPiece(Rules::MoveLog& log, std::vector<std::string> tokens) : m_Log(log), m_Tokens(std::move(tokens)) {}
        std::optional<int> ChosenFace(const Rules::MatchState& match) override {
            // With tokens a and b, the first two calls log a six paid by a, then by b; the third
            // returns no face.
            if (m_Used >= m_Tokens.size()) return std::nullopt;
            m_Log.Choices.push_back({Rules::MoveLog::Choice::Kind::Face, match.CurrentSeat().Id, 6, false,
                                     m_Tokens[m_Used++]});
            return 6;
        }
        Decision Decide(const Rules::MatchState&, const std::vector<int>& movable) override {
            // Needs at least one movable piece, since front() of an empty vector is undefined.
            return {false, movable.front(), false};
        }

    private:
        Rules::MoveLog& m_Log;
        std::vector<std::string> m_Tokens;
        size_t m_Used = 0;
    };
};

}  // namespace Kestrune::Server::Tests
