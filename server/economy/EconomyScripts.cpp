/*
 * Turns the JSON parameters of the economy's cloud functions into typed arguments and calls
 * Economy with them. Check and Run use the same readers with the same limits, so parameters that
 * pass Check read the same way in Run. Neither refuses an unknown function name: Check does
 * nothing and Run falls through to redeeming an advertisement, so callers must ask Has first.
 */
#include "server/economy/EconomyScripts.h"

#include "rules/MoveLog.h"
#include "server/economy/EconomyRefusal.h"

namespace Kestrune::Server {
namespace {

using nlohmann::json;

constexpr size_t MaxLogBytes = 48 * 1024;

[[noreturn]] void Bad(const std::string& why) { throw EconomyRefusal("InvalidParams", why); }

std::string TextOf(const json& p, const char* key, size_t maxBytes) {
    // The key is tested first because indexing a const JSON object with a missing key is undefined
    // in nlohmann::json.
    if (!p.is_object() || !p.contains(key) || !p[key].is_string()) Bad(std::string(key) + " is required text");
    const std::string& text = p[key].get_ref<const std::string&>();
    // The limit counts bytes, not characters, so a two-byte UTF-8 letter counts twice.
    if (text.empty() || text.size() > maxBytes)
        Bad(std::string(key) + " must be 1 to " + std::to_string(maxBytes) + " bytes long");
    return text;
}

// A missing key and null both mean no token, but an empty string is refused by TextOf.
std::optional<std::string> OptionalTextOf(const json& p, const char* key) {
    if (!p.is_object() || !p.contains(key) || p[key].is_null()) return std::nullopt;
    return TextOf(p, key, Rules::MoveLog::MaxAdTokenBytes);
}

// The settings in the move log's own words, read by the move log's reader.
Rules::MatchSettings SettingsOf(const json& p) {
    if (!p.is_object() || !p.contains("Settings") || !p["Settings"].is_object()) Bad("Settings is required");
    json settings = p["Settings"];
    // The type is overwritten whatever the client sent. A seat_one_bot from the client is kept,
    // and Start refuses the match if it makes seat One a bot.
    settings["type"] = static_cast<int>(Rules::GameType::WithBot);
    if (!settings.contains("seat_one_bot")) settings["seat_one_bot"] = -1;
    // The zero seeds and the empty choices only complete the form the reader expects; just the
    // settings are taken from the result.
    const json log = {{"rules", Rules::MoveLog::RulesVersion}, {"settings", settings},
                      {"die_seed", 0},                         {"bot_seed", 0},
                      {"choices", json::array()}};
    try {
        return Rules::MoveLog::Read(log.dump()).Settings;
    } catch (const Rules::MoveLogError& e) {
        Bad(std::string("Settings: ") + e.what());
    }
}

}  // namespace

bool EconomyScripts::Has(const std::string& function) {
    return function == "startMatch" || function == "settleMatch" || function == "settleOfflineMatch" ||
           function == "redeemAdReward";
}

void EconomyScripts::Check(const std::string& function, const json& p) {
    if (function == "startMatch") {
        SettingsOf(p);
        OptionalTextOf(p, "EntryAdToken");
    } else if (function == "settleMatch") {
        TextOf(p, "MatchId", 64);
        TextOf(p, "Log", MaxLogBytes);
    } else if (function == "settleOfflineMatch") {
        TextOf(p, "Log", MaxLogBytes);
        OptionalTextOf(p, "EntryAdToken");
    } else if (function == "redeemAdReward") {
        TextOf(p, "Token", Rules::MoveLog::MaxAdTokenBytes);
    }
}

json EconomyScripts::Run(SqlConnection& db, const std::string& playerId, const std::string& function,
                         const json& p, int64_t nowMs) const {
    if (function == "startMatch")
        return m_Economy.Start(db, playerId, SettingsOf(p), OptionalTextOf(p, "EntryAdToken"), nowMs).ToJson();
    if (function == "settleMatch")
        return m_Economy.Settle(db, playerId, TextOf(p, "MatchId", 64), TextOf(p, "Log", MaxLogBytes), nowMs);
    if (function == "settleOfflineMatch")
        return m_Economy.SettleOffline(db, playerId, TextOf(p, "Log", MaxLogBytes), OptionalTextOf(p, "EntryAdToken"),
                                       nowMs);
    return m_Economy.RedeemAd(db, playerId, TextOf(p, "Token", Rules::MoveLog::MaxAdTokenBytes), nowMs);
}

}  // namespace Kestrune::Server
