#pragma once
#include <functional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "game/common/Enums.h"

namespace Kestrune::Engine {
class Runtime;
}

namespace Kestrune {

// The events of one match as JSON lines ("start", "turn", "roll", "none", "move", "capture",
// "home", "arm", "lay", "explode", "end" with the results' rewards, then "wallet"), with running
// counts. The simulator writes them to its
// trace, the game to its --trace file, and tests check the rules against them.
class MatchTrace {
public:
    using LineWriter = std::function<void(const nlohmann::ordered_json&)>;

    struct Counts {
        int Moves = 0;
        int Rolls = 0;
        int Captures = 0;
        int Arms = 0;
        int Lays = 0;
        int Explosions = 0;
        bool Ended = false;
        Enums::PlayerId Winner = Enums::PlayerId::One;
        bool WinnerHasAllHome = false;
        std::vector<std::pair<Enums::PlayerId, int>> Scores;
    };

    // Listens to the match events from now until destroyed. `startFields` go into the start
    // line after its "e" (the simulator's match index and seed, say).
    MatchTrace(LineWriter writer, nlohmann::ordered_json startFields = nlohmann::ordered_json::object());
    // The trace of a match resumed in a new engine, going on from `counts`: its start line was
    // written before the break, so the resume line follows on directly.
    MatchTrace(LineWriter writer, const Counts& counts);
    MatchTrace(const MatchTrace&) = delete;
    MatchTrace& operator=(const MatchTrace&) = delete;

    // Once the Game scene is built: the dice and seats, whose events are their own.
    void AttachScene(Engine::Runtime& engine);

    const Counts& GetCounts() const { return m_Counts; }
    // The counts as they stood when the last turn was given: what a snapshot of that moment
    // holds, and where a resumed trace counts on from.
    const Counts& GetCountsAtTurn() const { return m_CountsAtTurn; }

    // The wallet after a match, as the save record holds it; null without a record.
    static nlohmann::ordered_json WalletLine();

private:
    void Write(const nlohmann::ordered_json& line) const;
    // The end line, with the reward of every ranked seat when the results gave them, and the
    // wallet after the match.
    void WriteEnd(const std::vector<std::pair<Enums::PlayerId, int>>* rewards);

    nlohmann::ordered_json m_PendingEnd;
    bool m_ResultsAttached = false;

    LineWriter m_Writer;
    nlohmann::ordered_json m_StartFields;
    Counts m_Counts;
    Counts m_CountsAtTurn;
    bool m_Continuing = false;
    std::vector<Engine::Subscription> m_Subscriptions;
};

}  // namespace Kestrune
