#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "rules/MatchSettings.h"

namespace Kestrune::PlayFab {

// Asks the server to start a match against bots ("startMatch"): it takes the fee, from the
// coins or from the entry ad's completion token, and fixes the match's dice. None when it cannot
// be asked (offline, not signed in) or refuses: the match is then played offline and settled
// later, as if the network were gone. A refusal is logged, not reported as an error.
class ServerMatchStart {
public:
    struct Started {
        std::string MatchId;
        uint64_t DieSeed = 0;
        std::string SeedCommitment;
    };

    static Engine::Task<std::optional<Started>> Request(const Rules::MatchSettings& settings,
                                                        const std::string& entryAdToken);
};

}  // namespace Kestrune::PlayFab
