/*
 * Turns a whole GameState, or its PlayerData alone, into compact JSON text and back. Writing
 * builds an ordered object key by key and hands it to Dump. Reading parses the text, starts from a
 * default-constructed target and overwrites just the fields whose keys are present and not null;
 * unknown keys are ignored. A value of the wrong type or out of range ends the read with an
 * exception, so the caller does not receive a half-filled record.
 */
#include "game/persistence/GameStateJson.h"

#include <array>
#include <limits>
#include <nlohmann/json.hpp>

#include "game/services/Exception.h"

namespace Kestrune::DataPersistence {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using Inventory::InventoryItem;

// Does not return, which lets the readers use a value right after its check, as ReadTime does with
// *parsed.
[[noreturn]] void Fail(const std::string& message) { throw Exception("save record: " + message, "GameStateJson"); }

std::string Dump(const ordered_json& j) {
    // Compact, UTF-8 as is; a name with broken UTF-8 must not make the save fail.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Keys appear in the text in the order they are assigned here. They must match those in
// FillPlayer: after a rename, older text would silently leave that field at its default.
ordered_json PlayerToJson(const PlayerData& p) {
    ordered_json j = ordered_json::object();
    j["Name"] = p.Name;
    j["TotalEarnings"] = p.TotalEarnings;
    j["TotalGames"] = p.TotalGames;
    j["GameWins"] = p.GameWins;
    j["Player2Wins"] = p.Player2Wins;
    j["Player3Wins"] = p.Player3Wins;
    j["Player4Wins"] = p.Player4Wins;
    j["PawnCaptures"] = p.PawnCaptures;
    j["WinStreak"] = p.WinStreak;
    j["XP"] = p.XP;
    return j;
}

ordered_json ItemToJson(const InventoryItem& item) {
    ordered_json j = ordered_json::object();
    j["Id"] = item.Id;
    j["Name"] = item.Name;
    j["Count"] = item.Count;
    j["Cost"] = item.Cost;
    j["CurrencyKey"] = item.CurrencyKey;
    j["Class"] = item.Class;
    return j;
}

ordered_json DiceRollsToJson(const DiceFaceCounts& d) {
    ordered_json j = ordered_json::object();
    j["Random"] = d.Random;
    j["ForcedSixes"] = d.ForcedSixes;
    j["Chosen"] = d.Chosen;
    return j;
}

// Readers: each fills its target when the key is present and not null, and leaves it otherwise.
const json* Find(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    // Points into the caller's document, so it must not be used after that document is gone.
    return &*it;
}

void ReadInt(const json& object, const char* key, const std::string& where, int& target) {
    const json* v = Find(object, key);
    if (!v) return;
    const std::string name = where + key;
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
    // too, so this test has to come first. Read as signed, 18446744073709551615 would turn into -1
    // and pass the range check. Here 2147483648 is already refused, and 5.0 is refused further
    // down as not an integer.
    if (v->is_number_unsigned()) {
        if (v->get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
            Fail("\"" + name + "\" is outside 32-bit range");
        target = static_cast<int>(v->get<unsigned long long>());
    } else if (v->is_number_integer()) {
        const long long x = v->get<long long>();
        if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
            Fail("\"" + name + "\" is outside 32-bit range");
        target = static_cast<int>(x);
    } else {
        Fail("\"" + name + "\" is not an integer");
    }
}

void ReadText(const json& object, const char* key, const std::string& where, std::string& target) {
    const json* v = Find(object, key);
    if (!v) return;
    if (!v->is_string()) Fail("\"" + where + key + "\" is not a text");
    target = v->get<std::string>();
}

void ReadTime(const json& object, const char* key, DateTime& target) {
    const json* v = Find(object, key);
    if (!v) return;
    // A value that is not a string and a text that does not parse both leave this empty and share
    // one failure.
    auto parsed = v->is_string() ? DateTime::ParseIso8601(v->get_ref<const std::string&>()) : std::nullopt;
    if (!parsed) Fail(std::string("\"") + key + "\" is not an ISO 8601 date-time");
    target = *parsed;
}

void ReadFaces(const json& object, const char* key, const std::string& where, std::array<int, 6>& target) {
    const json* v = Find(object, key);
    if (!v) return;
    const std::string name = where + key;
    if (!v->is_array() || v->size() != 6) Fail("\"" + name + "\" is not a list of six counts");
    // Filled apart from the target, which changes only once all six entries are read. A null entry
    // counts as 0, because ReadInt leaves the zero in place.
    std::array<int, 6> faces{};
    for (size_t i = 0; i < 6; ++i) {
        // ReadInt looks values up by key, so each element is wrapped in a small object to get the
        // same type and range checks.
        const json one = json::object({{"n", (*v)[i]}});
        ReadInt(one, "n", name + "[" + std::to_string(i) + "]", faces[i]);
    }
    target = faces;
}

const json* ReadObject(const json& object, const char* key) {
    const json* v = Find(object, key);
    // Absent and null both come back as nullptr, and Read then skips the section and keeps its
    // defaults.
    if (v && !v->is_object()) Fail(std::string("\"") + key + "\" is not an object");
    return v;
}

void FillPlayer(const json& j, PlayerData& p) {
    // Used in error messages only. ReadPlayer comes through here too, so its messages also say
    // "Player.XP" although its text has no "Player" level.
    const std::string where = "Player.";
    ReadText(j, "Name", where, p.Name);
    ReadInt(j, "TotalEarnings", where, p.TotalEarnings);
    ReadInt(j, "TotalGames", where, p.TotalGames);
    ReadInt(j, "GameWins", where, p.GameWins);
    ReadInt(j, "Player2Wins", where, p.Player2Wins);
    ReadInt(j, "Player3Wins", where, p.Player3Wins);
    ReadInt(j, "Player4Wins", where, p.Player4Wins);
    ReadInt(j, "PawnCaptures", where, p.PawnCaptures);
    ReadInt(j, "WinStreak", where, p.WinStreak);
    ReadInt(j, "XP", where, p.XP);
    // "WinPercentage" is derived and never read back.
}

void FillDiceRolls(const json& j, DiceFaceCounts& d) {
    const std::string where = "DiceRolls.";
    ReadFaces(j, "Random", where, d.Random);
    ReadInt(j, "ForcedSixes", where, d.ForcedSixes);
    ReadFaces(j, "Chosen", where, d.Chosen);
}

InventoryItem ReadItem(const json& j, size_t index) {
    const std::string where = "Inventory[" + std::to_string(index) + "].";
    // The prefix ends in a dot for the field names; cutting it off names the item itself, as in
    // "Inventory[3]".
    if (!j.is_object()) Fail("\"" + where.substr(0, where.size() - 1) + "\" is not an object");
    InventoryItem item;
    ReadText(j, "Id", where, item.Id);
    ReadText(j, "Name", where, item.Name);
    ReadInt(j, "Count", where, item.Count);
    ReadInt(j, "Cost", where, item.Cost);
    ReadText(j, "CurrencyKey", where, item.CurrencyKey);
    ReadText(j, "Class", where, item.Class);
    return item;
}

json ParseObject(std::string_view text) {
    json j;
    // parse_error derives from json::exception, so its handler has to stand first; it is the one
    // that carries a byte position.
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        Fail("not valid JSON (at byte " + std::to_string(e.byte) + ")");
    } catch (const json::exception& e) {
        // e.g. a number too large for a double: valid grammar, still no record of ours
        Fail(std::string("not readable JSON (") + e.what() + ")");
    }
    // Valid JSON such as [] or 5 is refused here, so the callers can rely on having an object.
    if (!j.is_object()) Fail("not a JSON object");
    return j;
}

}  // namespace

std::string GameStateJson::Write(const GameState& s) {
    ordered_json j = ordered_json::object();
    j["Player"] = PlayerToJson(s.Player);
    j["Currency"] = ordered_json::object();
    j["Currency"]["Coins"] = s.Currency.Coins;
    j["Currency"]["Gems"] = s.Currency.Gems;
    j["ActiveBoardId"] = s.ActiveBoardId;
    j["ActivePieceId"] = s.ActivePieceId;
    j["ActiveDiceId"] = s.ActiveDiceId;
    ordered_json items = ordered_json::array();
    for (const auto& item : s.Inventory) items.push_back(ItemToJson(item));
    j["Inventory"] = std::move(items);
    // The suffix carries the kind, so ReadTime restores a local time with its offset and a UTC
    // time as UTC.
    j["LastSaved"] = s.LastSaved.ToIso8601();
    j["LastLogin"] = s.LastLogin.ToIso8601();
    j["DiceRolls"] = DiceRollsToJson(s.DiceRolls);
    return Dump(j);
}

GameState GameStateJson::Read(std::string_view text) {
    const json j = ParseObject(text);
    // Starts as a new game, not as zeros: {"Currency":{"Gems":3}} reads as 500 coins and 3 gems,
    // and a missing time becomes the moment of reading.
    GameState s;
    if (const json* player = ReadObject(j, "Player")) FillPlayer(*player, s.Player);
    if (const json* currency = ReadObject(j, "Currency")) {
        ReadInt(*currency, "Coins", "Currency.", s.Currency.Coins);
        ReadInt(*currency, "Gems", "Currency.", s.Currency.Gems);
    }
    ReadText(j, "ActiveBoardId", "", s.ActiveBoardId);
    ReadText(j, "ActivePieceId", "", s.ActivePieceId);
    ReadText(j, "ActiveDiceId", "", s.ActiveDiceId);
    // An absent or null list keeps the default items, while an empty array leaves the player with
    // none.
    if (const json* items = Find(j, "Inventory")) {
        if (!items->is_array()) Fail("\"Inventory\" is not an array");
        // The stored list replaces the defaults: each class keeps exactly the records stored.
        s.Inventory.clear();
        for (size_t i = 0; i < items->size(); ++i) s.Inventory.push_back(ReadItem((*items)[i], i));
    }
    ReadTime(j, "LastSaved", s.LastSaved);
    ReadTime(j, "LastLogin", s.LastLogin);
    // Records written before the dice were counted have no "DiceRolls": all counts stay 0.
    if (const json* dice = ReadObject(j, "DiceRolls")) FillDiceRolls(*dice, s.DiceRolls);
    return s;
}

std::string GameStateJson::WritePlayer(const PlayerData& player) { return Dump(PlayerToJson(player)); }

// Expects the bare player object that WritePlayer produces. The text of a whole record would not
// fail: none of its top-level keys match, so the result would be a default PlayerData.
PlayerData GameStateJson::ReadPlayer(std::string_view text) {
    const json j = ParseObject(text);
    PlayerData p;
    FillPlayer(j, p);
    return p;
}

}  // namespace Kestrune::DataPersistence
