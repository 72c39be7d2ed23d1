#pragma once
#include <cstdint>
#include <string>

namespace Kestrune::Server {

// What the server's money rules are set to. The defaults are the title's; the signing key of
// the ad network comes from the server's settings, never from a build.
struct EconomySettings {
    // AddUserVirtualCurrency and UpdatePlayerStatistics from a client: off, so no client can
    // mint money or set a statistic; a development server turns it on.
    bool AllowClientEconomy = false;
    // The ad network's signing key; empty: no ad completion token is accepted.
    std::string AdSigningKey;
    int64_t EntryFee = 100;
    int64_t CoinsPerAd = 100;
    int64_t GemsPerAd = 10;
    // A started match can be settled this long: the game resumes an unfinished match whenever
    // the player comes back, so this only bounds how long a forgotten one is kept.
    int64_t MatchLifetimeMs = 30LL * 24 * 3600 * 1000;
    // Matches played without the server (and pass-and-play ones) settled in any 24 hours.
    int64_t OfflineSettlementsPerDay = 20;
    // How old an ad completion token may be when it is redeemed (an offline match's included).
    int64_t AdTokenLifetimeMs = 7LL * 24 * 3600 * 1000;
};

}  // namespace Kestrune::Server
