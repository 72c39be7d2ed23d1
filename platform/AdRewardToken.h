#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Kestrune::Platform {

// The completion token an ad network signs when a rewarded video was watched to the end, checked
// by the game's server as real networks' server-side verification is: "ar1.<purpose>.<nonce>.
// <issued ms>.<HMAC-SHA256 hex>", the HMAC keyed with the network's signing key over everything
// before it. The key is a setting of the network and of the server, never built into a program.
struct AdRewardToken {
    // What the video pays for: "coins", "gems", "entry" (a match's fee) or "roll" (a chosen face).
    std::string Purpose;
    std::string Nonce;  // 32 lowercase hex digits, unique per video
    int64_t IssuedMs = 0;

    static constexpr size_t MinKeyBytes = 16;

    // Throws std::invalid_argument for a key shorter than MinKeyBytes or a purpose that is not
    // one of the four.
    std::string Sign(std::string_view key) const;
    // The token's fields when `text` is a token signed with `key`; none otherwise.
    static std::optional<AdRewardToken> Verify(std::string_view key, std::string_view text);
    // A fresh token for `purpose`, with a random nonce.
    static AdRewardToken Fresh(std::string purpose, int64_t issuedMs);
    static bool IsPurpose(std::string_view purpose);
    // The signing key the ad network stand-in and the local backend of a data folder share:
    // $KESTRUNE_AD_SIGNING_KEY, else a random key kept owner-only in the folder (made at first
    // use). Empty when neither can be had.
    static std::string KeyFor(const std::filesystem::path& dataDir);
};

}  // namespace Kestrune::Platform
