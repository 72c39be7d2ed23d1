/*
 * Converts between the server's message structs and JSON text, with "type" telling which struct a
 * text holds. Encoding visits the variant with Writer, which builds the object that is then
 * dumped. Decoding goes through MessageText for the frame and then Read, which branches on "type"
 * and checks each field it takes with JsonFields. The two directions are written separately, so a
 * changed field name or range has to be kept in step in both.
 */
#include "online/ServerCodec.h"

#include <nlohmann/json.hpp>

#include "online/EnumNames.h"
#include "online/EventJson.h"
#include "online/JsonFields.h"
#include "online/MessageText.h"

namespace Kestrune::Online {
namespace {

using nlohmann::json;
using F = JsonFields;

// These limits apply on reading; Encode does not check lengths.
constexpr size_t IdBytes = 64;
constexpr size_t NameBytes = 256;

// "bot" is written for every seat, as null when no bot is set, because ReadSeats requires the
// field to be there.
json Seats(const std::vector<SeatInfo>& seats) {
    json out = json::array();
    for (const auto& s : seats)
        out.push_back({{"seat", s.Seat},
                       {"name", s.Name},
                       {"avatar", s.Avatar},
                       {"bot", s.Bot ? json(EnumNames::Of(*s.Bot)) : json(nullptr)},
                       {"connected", s.Connected}});
    return out;
}

std::vector<SeatInfo> ReadSeats(const json& j) {
    const json& list = F::Field(j, "players");
    if (!list.is_array() || list.size() > 4) F::Bad("\"players\" must list at most four seats");
    std::vector<SeatInfo> out;
    for (const json& s : list) {
        // The values follow the member order of SeatInfo. Name and avatar are both strings, so
        // swapping them would still compile.
        SeatInfo seat{static_cast<int>(F::Int(s, "seat", 0, 3)), F::String(s, "name", NameBytes),
                      F::String(s, "avatar", NameBytes), std::nullopt, F::Bool(s, "connected")};
        // Null leaves Bot empty. A missing "bot" throws in Field, so it is not taken for a human
        // seat.
        if (!F::Field(s, "bot").is_null())
            seat.Bot = static_cast<Rules::BotLevel>(F::OneOf(s, "bot", EnumNames::Levels()));
        out.push_back(seat);
    }
    return out;
}

json Colors(const std::vector<Rules::PlayerColor>& colors) {
    json out = json::array();
    for (auto c : colors) out.push_back(EnumNames::Of(c));
    return out;
}

// The visitor needs an overload for each alternative of ServerMessage; std::visit does not compile
// if one is lacking.
struct Writer {
    json operator()(const Welcome& m) const {
        json j = {{"type", "welcome"}, {"player", m.Player}, {"name", m.Name}, {"avatar", m.Avatar}};
        // The key is left out when there is no match, and OptionalString reads that back as none.
        if (m.Match) j["match"] = *m.Match;
        return j;
    }
    json operator()(const Refused& m) const { return {{"type", "refused"}, {"reason", m.Reason}, {"message", m.Message}}; }
    json operator()(const RoomUpdate& m) const {
        return {{"type", "room"}, {"code", m.Code},  {"mode", EnumNames::Of(m.Mode)}, {"seats", m.Seats},
                {"host", m.Host},  {"you", m.You}, {"players", Seats(m.Players)}};
    }
    json operator()(const ErrorReply& m) const { return {{"type", "error"}, {"code", m.Code}, {"message", m.Message}}; }
    json operator()(const Commit& m) const { return {{"type", "commit"}, {"match", m.Match}, {"dice_commit", m.DiceCommit}}; }
    // The start is always numbered 0 and events are read from 1 up, so a client that has seen no
    // event can count from 0. ReadStart does not look at "seq".
    json operator()(const MatchStart& m) const {
        return {{"type", "start"},
                {"match", m.Match},
                {"seq", 0},
                {"settings", {{"mode", EnumNames::Of(m.Mode)}, {"seats", m.Seats}, {"colors", Colors(m.Colors)}}},
                {"players", Seats(m.Players)},
                {"client_seeds", m.ClientSeeds},
                {"first", m.First},
                {"fee", m.Fee},
                {"you", m.You}};
    }
    // The number and match id sit in the envelope; EventJson fills only the inner object.
    json operator()(const EventMessage& m) const {
        return {{"type", "event"}, {"match", m.Match}, {"seq", m.Seq}, {"event", EventJson::Write(m.Event)}};
    }
    json operator()(const MatchEnd& m) const {
        return {{"type", "end"},         {"match", m.Match},          {"seq", m.Seq},
                {"ranking", m.Ranking},  {"rewards", m.Rewards},      {"dice_seed", m.DiceSeed},
                {"client_seeds", m.ClientSeeds}};
    }
};

ServerMessage ReadStart(const json& j) {
    MatchStart m;
    m.Match = F::String(j, "match", IdBytes);
    const json& settings = F::Field(j, "settings");
    m.Mode = static_cast<Rules::GameMode>(F::OneOf(settings, "mode", EnumNames::Modes()));
    m.Seats = static_cast<int>(F::Int(settings, "seats", 2, 4));
    for (const auto& c : F::Strings(settings, "colors", 8, 4)) {
        // OneOf reads a named field, so each colour is wrapped in a one-field object to be looked
        // up like any other name.
        json one = {{"c", c}};
        m.Colors.push_back(static_cast<Rules::PlayerColor>(F::OneOf(one, "c", EnumNames::Colors())));
    }
    // Players stand beside "settings", not inside it, so they are read from j.
    m.Players = ReadSeats(j);
    m.ClientSeeds = F::Strings(j, "client_seeds", 64, 4);
    m.First = static_cast<int>(F::Int(j, "first", 0, 3));
    m.Fee = static_cast<int>(F::Int(j, "fee", 0, 1'000'000'000));
    m.You = static_cast<int>(F::Int(j, "you", 0, 3));
    return m;
}

ServerMessage ReadEnd(const json& j) {
    MatchEnd m;
    m.Match = F::String(j, "match", IdBytes);
    // The bound is the full positive range of the type, so in effect only negative numbers are
    // refused.
    m.Seq = F::Int(j, "seq", 0, INT64_MAX);
    m.Ranking = F::Ints(j, "ranking", 0, 3, 4);
    m.Rewards = F::Ints(j, "rewards", 0, 1'000'000'000, 4);
    m.DiceSeed = F::String(j, "dice_seed", 64);
    m.ClientSeeds = F::Strings(j, "client_seeds", 64, 4);
    return m;
}

// Fields a branch does not ask for are ignored. An unknown type ends in Bad, which throws, so
// there is no return after it.
ServerMessage Read(const json& j) {
    const std::string type = F::String(j, "type", 32);
    if (type == "welcome")
        return Welcome{F::String(j, "player", IdBytes), F::String(j, "name", NameBytes), F::String(j, "avatar", NameBytes),
                       F::OptionalString(j, "match", IdBytes)};
    if (type == "refused") return Refused{F::String(j, "reason", 32), F::String(j, "message", 1024)};
    // Braced values are evaluated from left to right, so with several bad fields the error names
    // the first one in this order.
    if (type == "room")
        return RoomUpdate{F::String(j, "code", 8), static_cast<Rules::GameMode>(F::OneOf(j, "mode", EnumNames::Modes())),
                          static_cast<int>(F::Int(j, "seats", 2, 4)), F::Bool(j, "host"),
                          static_cast<int>(F::Int(j, "you", 0, 3)), ReadSeats(j)};
    if (type == "error") return ErrorReply{F::String(j, "code", 32), F::String(j, "message", 1024)};
    if (type == "commit") return Commit{F::String(j, "match", IdBytes), F::String(j, "dice_commit", 64)};
    if (type == "start") return ReadStart(j);
    if (type == "event")
        return EventMessage{F::String(j, "match", IdBytes), F::Int(j, "seq", 1, INT64_MAX), EventJson::Read(F::Field(j, "event"))};
    if (type == "end") return ReadEnd(j);
    F::Bad("unknown message type \"" + type + "\"");
}

}  // namespace

// dump() without arguments writes compact text, and throws nlohmann's own exception if a string is
// not valid UTF-8.
std::string ServerCodec::Encode(const ServerMessage& message) { return std::visit(Writer{}, message).dump(); }

ServerMessage ServerCodec::Decode(std::string_view text) { return Read(MessageText::Parse(text)); }

}  // namespace Kestrune::Online
