/*
 * Turns client messages into JSON text and back. Encode visits the variant with Writer, which
 * builds an object whose "type" names the message. Decode parses the text, and Read picks a reader
 * by that same "type"; the readers check ranges, lengths and names through JsonFields and report a
 * bad value with F::Bad. The two directions are written separately, so a new field or message has
 * to be added to both.
 */
#include "online/ClientCodec.h"

#include <nlohmann/json.hpp>

#include "online/EnumNames.h"
#include "online/JsonFields.h"
#include "online/MessageText.h"
#include "online/Protocol.h"
#include "online/RoomCode.h"

namespace Kestrune::Online {
namespace {

using nlohmann::json;
using F = JsonFields;

constexpr size_t IdBytes = 64;

// Needs one overload for each alternative of ClientMessage, or the std::visit in Encode does not
// compile.
struct Writer {
    json operator()(const Hello& m) const { return {{"type", "hello"}, {"protocol", m.ProtocolVersion}, {"ticket", m.Ticket}}; }
    json operator()(const QuickRequest& m) const { return {{"type", "quick"}, {"seats", m.Seats}, {"mode", EnumNames::Of(m.Mode)}}; }
    json operator()(const CreateRequest& m) const { return {{"type", "create"}, {"seats", m.Seats}, {"mode", EnumNames::Of(m.Mode)}}; }
    json operator()(const JoinRequest& m) const { return {{"type", "join"}, {"code", m.Code}}; }
    json operator()(const FillRequest& m) const { return {{"type", "fill"}, {"seat", m.Seat}, {"level", EnumNames::Of(m.Level)}}; }
    json operator()(const StartRequest&) const { return {{"type", "start"}}; }
    json operator()(const LeaveRequest&) const { return {{"type", "leave"}}; }
    json operator()(const ClientSeed& m) const { return {{"type", "client_seed"}, {"match", m.Match}, {"seed", m.Seed}}; }
    json operator()(const Act& m) const {
        // Indexed by Act::Do, so the order must match the enum and the list in ReadAct: Move is 1
        // and gives "move".
        static const char* names[] = {"roll", "move", "arm"};
        json j = {{"type", "act"}, {"match", m.Match}, {"after", m.After}, {"do", names[static_cast<int>(m.What)]}};
        // The piece fields go out only with the action that uses them. An unset Piece of -1 would
        // fail the 0 to 3 check in ReadAct.
        if (m.What == Act::Do::Move) j["piece"] = m.Piece;
        if (m.What == Act::Do::Arm) j["pieces"] = m.Pieces;
        return j;
    }
    json operator()(const Ack& m) const { return {{"type", "ack"}, {"match", m.Match}, {"seq", m.Seq}}; }
    json operator()(const Resume& m) const { return {{"type", "resume"}, {"match", m.Match}, {"after", m.After}}; }
    json operator()(const EmoteRequest& m) const { return {{"type", "emote"}, {"match", m.Match}, {"emote", m.Emote}}; }
};

// OneOf's result is cast straight to the enum, which works only while EnumNames lists the modes in
// enum order.
Rules::GameMode Mode(const json& j) { return static_cast<Rules::GameMode>(F::OneOf(j, "mode", EnumNames::Modes())); }

ClientMessage ReadQuick(const json& j) {
    const int seats = static_cast<int>(F::Int(j, "seats", 2, 4));
    // The range check alone lets 3 through. A created room, unlike a quick match, may have 3
    // seats.
    if (seats == 3) F::Bad("a quick match has 2 or 4 seats");
    return QuickRequest{seats, Mode(j)};
}

ClientMessage ReadJoin(const json& j) {
    const auto code = RoomCode::Parse(F::String(j, "code", 32));
    if (!code) F::Bad("a room code is six letters and digits, without 0, O, 1 or I");
    // Keeps the code as the parser returns it, not as the player typed it.
    return JoinRequest{*code};
}

ClientMessage ReadSeed(const json& j) {
    ClientSeed m{F::String(j, "match", IdBytes), F::String(j, "seed", Protocol::ClientSeedMaxHex)};
    // The length limit above comes first, then this check of the content.
    if (!Protocol::IsClientSeed(m.Seed)) F::Bad("a client seed is 16 to 64 lowercase hex digits");
    return m;
}

ClientMessage ReadAct(const json& j) {
    Act m;
    m.Match = F::String(j, "match", IdBytes);
    m.After = F::Int(j, "after", 0, INT64_MAX);
    m.What = static_cast<Act::Do>(F::OneOf(j, "do", {"roll", "move", "arm"}));
    // Read only for the matching action, so a "piece" sent along with a roll is ignored and Piece
    // stays -1.
    if (m.What == Act::Do::Move) m.Piece = static_cast<int>(F::Int(j, "piece", 0, 3));
    if (m.What == Act::Do::Arm) m.Pieces = F::Ints(j, "pieces", 0, 3, 4);
    return m;
}

ClientMessage ReadEmote(const json& j) {
    EmoteRequest m{F::String(j, "match", IdBytes), F::String(j, "emote", 16)};
    if (!Protocol::IsEmote(m.Emote)) F::Bad("\"" + m.Emote + "\" is not one of the emotes");
    return m;
}

ClientMessage Read(const json& j) {
    const std::string type = F::String(j, "type", 32);
    if (type == "hello") return Hello{static_cast<int>(F::Int(j, "protocol", 0, 1'000'000)), F::String(j, "ticket", 512)};
    if (type == "quick") return ReadQuick(j);
    if (type == "create") return CreateRequest{static_cast<int>(F::Int(j, "seats", 2, 4)), Mode(j)};
    if (type == "join") return ReadJoin(j);
    if (type == "fill")
        return FillRequest{static_cast<int>(F::Int(j, "seat", 0, 3)),
                           static_cast<Rules::BotLevel>(F::OneOf(j, "level", EnumNames::Levels()))};
    if (type == "start") return StartRequest{};
    if (type == "leave") return LeaveRequest{};
    if (type == "client_seed") return ReadSeed(j);
    if (type == "act") return ReadAct(j);
    if (type == "ack") return Ack{F::String(j, "match", IdBytes), F::Int(j, "seq", 0, INT64_MAX)};
    if (type == "resume") return Resume{F::String(j, "match", IdBytes), F::Int(j, "after", 0, INT64_MAX)};
    if (type == "emote") return ReadEmote(j);
    // F::Bad must not return: nothing follows it here to give back, and ReadJoin would dereference
    // an empty optional.
    F::Bad("unknown message type \"" + type + "\"");
}

}  // namespace

// dump throws if a string in the message is not valid UTF-8.
std::string ClientCodec::Encode(const ClientMessage& message) { return std::visit(Writer{}, message).dump(); }

ClientMessage ClientCodec::Decode(std::string_view text) { return Read(MessageText::Parse(text)); }

}  // namespace Kestrune::Online
