/*
 * Writes a match's rules version, settings, two seeds and persons' choices as one JSON text, and
 * reads it back. Choices keep their list order, and the kind of each is told by which key it
 * carries. Reading checks types and ranges through small helpers that throw MoveLogError naming
 * the field; whether the choices fit the match is not examined here.
 */
#include "rules/MoveLog.h"

#include <nlohmann/json.hpp>

namespace Kestrune::Rules {
namespace {

using json = nlohmann::ordered_json;

[[noreturn]] void Fail(const std::string& why) { throw MoveLogError("move log: " + why); }

const json& Field(const json& j, const char* key) {
    if (!j.is_object() || !j.contains(key)) Fail(std::string("\"") + key + "\" is missing");
    return j.at(key);
}

int IntIn(const json& j, const char* key, int lo, int hi) {
    const json& v = Field(j, key);
    if (!v.is_number_integer()) Fail(std::string("\"") + key + "\" is not a whole number");
    // The range is checked on the 64-bit value, so a large number cannot wrap into range when
    // narrowed.
    const auto n = v.get<int64_t>();
    if (n < lo || n > hi)
        Fail(std::string("\"") + key + "\" is " + std::to_string(n) + ", not " + std::to_string(lo) + " to " +
             std::to_string(hi));
    return static_cast<int>(n);
}

bool Flag(const json& j, const char* key) {
    const json& v = Field(j, key);
    if (!v.is_boolean()) Fail(std::string("\"") + key + "\" is not true or false");
    return v.get<bool>();
}

std::string Text(const json& j, const char* key, size_t maxBytes) {
    const json& v = Field(j, key);
    if (!v.is_string()) Fail(std::string("\"") + key + "\" is not text");
    // The limit counts bytes, not characters, and is checked on a reference before the text is
    // copied.
    if (v.get_ref<const std::string&>().size() > maxBytes)
        Fail(std::string("\"") + key + "\" is longer than " + std::to_string(maxBytes) + " bytes");
    return v.get<std::string>();
}

uint64_t Seed(const json& j, const char* key) {
    const json& v = Field(j, key);
    // Seeds use all 64 bits: numbers above the signed range parse as unsigned and are accepted,
    // while -1 and 1.5 are refused.
    if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<int64_t>() >= 0))
        Fail(std::string("\"") + key + "\" is not a seed");
    return v.get<uint64_t>();
}

json WriteSettings(const MatchSettings& s) {
    json j = {{"mode", static_cast<int>(s.Mode)},   {"type", static_cast<int>(s.Type)},
              {"color", static_cast<int>(s.Color)}, {"count", s.Count},
              {"bots", static_cast<int>(s.Bots)},   {"seat_one_bot", s.SeatOneBot ? static_cast<int>(*s.SeatOneBot) : -1}};
    return j;
}

MatchSettings ReadSettings(const json& j) {
    MatchSettings s;
    s.Mode = static_cast<GameMode>(IntIn(j, "mode", 0, 1));
    s.Type = static_cast<GameType>(IntIn(j, "type", 0, 1));
    s.Color = static_cast<PlayerColor>(IntIn(j, "color", 0, 3));
    s.Count = IntIn(j, "count", 2, 4);
    s.Bots = static_cast<BotLevel>(IntIn(j, "bots", 0, 2));
    const int one = IntIn(j, "seat_one_bot", -1, 2);
    if (one >= 0) s.SeatOneBot = static_cast<BotLevel>(one);
    return s;
}

}  // namespace

std::string MoveLog::Write() const {
    json choices = json::array();
    for (const Choice& c : Choices) {
        json o = {{"seat", static_cast<int>(c.Seat)}};
        if (c.What == Choice::Kind::Arm) {
            o["arm"] = true;
        } else if (c.What == Choice::Kind::Face) {
            // A face choice keeps the die's face in Piece, so the field runs from 1 to 6 here and
            // from 0 to 3 for a move.
            o["face"] = c.Piece;
            o["ad_token"] = c.AdToken;
        } else {
            o["piece"] = c.Piece;
            // Written only when true; reading takes a missing key as false.
            if (c.ByTimer) o["timer"] = true;
        }
        choices.push_back(o);
    }
    json j = {{"rules", Version},   {"settings", WriteSettings(Settings)}, {"die_seed", DieSeed},
              {"bot_seed", BotSeed}, {"choices", choices}};
    // The library's dump throws on strings that are not valid UTF-8, which here could only come
    // from an ad token.
    return j.dump();
}

MoveLog MoveLog::Read(std::string_view text) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        Fail(std::string("not JSON (") + e.what() + ")");
    }
    if (!j.is_object()) Fail("not a JSON object");
    MoveLog log;
    log.Version = IntIn(j, "rules", 0, 1 << 20);
    // Checked before the rest, so a log of another version fails for that reason and not for some
    // field it lays out differently.
    if (log.Version != RulesVersion)
        Fail("rules version " + std::to_string(log.Version) + " is not the version these rules play (" +
             std::to_string(RulesVersion) + ")");
    log.Settings = ReadSettings(Field(j, "settings"));
    log.DieSeed = Seed(j, "die_seed");
    log.BotSeed = Seed(j, "bot_seed");
    const json& choices = Field(j, "choices");
    if (!choices.is_array()) Fail("\"choices\" is not a list");
    for (const json& o : choices) {
        Choice c;
        c.Seat = static_cast<PlayerId>(IntIn(o, "seat", 0, 3));
        // The arm key is looked for first, then the face key; an entry with neither must name a
        // piece and keeps the default kind.
        if (o.is_object() && o.contains("arm")) {
            if (!Flag(o, "arm")) Fail("\"arm\" is only ever true");
            c.What = Choice::Kind::Arm;
        } else if (o.is_object() && o.contains("face")) {
            c.What = Choice::Kind::Face;
            c.Piece = IntIn(o, "face", 1, 6);
            c.AdToken = Text(o, "ad_token", MaxAdTokenBytes);
        } else {
            c.Piece = IntIn(o, "piece", 0, 3);
            c.ByTimer = o.contains("timer") && Flag(o, "timer");
        }
        log.Choices.push_back(c);
    }
    return log;
}

}  // namespace Kestrune::Rules
