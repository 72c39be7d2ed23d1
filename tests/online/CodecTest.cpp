// The messages of online play and their JSON: every message survives encode and decode, the
// texts the other side writes by hand are read, and bad texts give a clear bad_message.
#include <gtest/gtest.h>

#include "online/ClientCodec.h"
#include "online/ProtocolError.h"
#include "online/RoomCode.h"
#include "online/ServerCodec.h"

namespace Kestrune::Online::Test {
namespace {

using Rules::BotLevel;
using Rules::GameMode;

TEST(ClientCodec, EveryMessageSurvivesEncodeAndDecode) {
    const ClientMessage messages[] = {
        Hello{1, "p1-abc"},
        QuickRequest{4, GameMode::Battle},
        CreateRequest{3, GameMode::Classic},
        JoinRequest{"ABC234"},
        FillRequest{2, BotLevel::Hard},
        StartRequest{},
        LeaveRequest{},
        ClientSeed{"m1", "00112233445566778899aabbccddeeff"},
        Act{"m1", 12, Act::Do::Roll, -1, {}},
        Act{"m1", 13, Act::Do::Move, 3, {}},
        Act{"m1", 14, Act::Do::Arm, -1, {0, 2}},
        Ack{"m1", 40},
        Resume{"m1", 7},
        EmoteRequest{"m1", "gg"},
    };
    for (const auto& m : messages) {
        const std::string text = ClientCodec::Encode(m);
        EXPECT_EQ(ClientCodec::Encode(ClientCodec::Decode(text)), text);
        EXPECT_EQ(ClientCodec::Decode(text).index(), m.index()) << text;
    }
}

TEST(ClientCodec, HandWrittenTextsAreRead) {
    const auto join = std::get<JoinRequest>(ClientCodec::Decode(R"({"type":"join","code":" abc234 "})"));
    EXPECT_EQ(join.Code, "ABC234");
    const auto act = std::get<Act>(ClientCodec::Decode(R"({"type":"act","match":"m","after":3,"do":"move","piece":2})"));
    EXPECT_EQ(act.Piece, 2);
    EXPECT_EQ(act.After, 3);
}

TEST(ClientCodec, BadTextsGiveAClearError) {
    struct Case {
        const char* Text;
        const char* Says;
    };
    const Case cases[] = {
        {"", "not JSON"},
        {"{\"type\":", "not JSON"},
        {"[1,2]", "JSON object"},
        {"{}", "\"type\" is missing"},
        {R"({"type":7})", "\"type\" must be a string"},
        {R"({"type":"dance"})", "unknown message type"},
        {R"({"type":"hello","protocol":"1","ticket":"t"})", "\"protocol\" must be an integer"},
        {R"({"type":"quick","seats":3,"mode":"Classic"})", "2 or 4 seats"},
        {R"({"type":"create","seats":5,"mode":"Classic"})", "\"seats\" must be from 2 to 4"},
        {R"({"type":"create","seats":2,"mode":"Chess"})", "unknown value \"Chess\""},
        {R"({"type":"join","code":"ABC230"})", "room code"},
        {R"({"type":"join","code":"ABCDEFG"})", "room code"},
        {R"({"type":"fill","seat":1,"level":"Godlike"})", "\"level\""},
        {R"({"type":"client_seed","match":"m","seed":"ABCDEF0123456789"})", "lowercase hex"},
        {R"({"type":"client_seed","match":"m","seed":"0123"})", "16 to 64"},
        {R"({"type":"act","match":"m","after":-1,"do":"roll"})", "\"after\""},
        {R"({"type":"act","match":"m","after":1,"do":"move"})", "\"piece\" is missing"},
        {R"({"type":"act","match":"m","after":1,"do":"move","piece":4})", "\"piece\" must be from 0 to 3"},
        {R"({"type":"act","match":"m","after":1,"do":"arm","pieces":[0,9]})", "\"pieces\""},
        {R"({"type":"act","match":"m","after":1,"do":"lay","piece":0})", "\"do\""},
        {R"({"type":"emote","match":"m","emote":"rude words"})", "not one of the emotes"},
    };
    for (const Case& c : cases) {
        try {
            ClientCodec::Decode(c.Text);
            ADD_FAILURE() << c.Text << " was read";
        } catch (const ProtocolError& e) {
            EXPECT_EQ(e.Code, "bad_message") << c.Text;
            EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos) << c.Text << ": " << e.what();
        }
    }
    EXPECT_THROW(ClientCodec::Decode(std::string(17 * 1024, ' ')), ProtocolError);
}

OnlineEvent RulesEvent(Rules::MatchEvent::Kind kind) {
    OnlineEvent e;
    e.Match.What = kind;
    e.Match.Seat = Rules::PlayerId::Three;
    e.Match.Piece = 1;
    e.Match.Value = 6;
    e.Match.From = 3;
    e.Match.To = 9;
    e.Match.Cell = 21;
    e.Match.Other = Rules::PlayerId::Two;
    e.Match.OtherPiece = 2;
    e.Match.Pieces = {0, 1};
    return e;
}

TEST(ServerCodec, EveryMessageSurvivesEncodeAndDecode) {
    const SeatInfo person{0, "Ann", "a3", std::nullopt, true};
    const SeatInfo bot{2, "Bot", "b1", BotLevel::Easy, false};
    OnlineEvent deadline;
    deadline.What = OnlineEvent::Kind::Deadline;
    deadline.Seat = Rules::PlayerId::Two;
    deadline.Step = "move";
    deadline.Ms = 9500;
    OnlineEvent away;
    away.What = OnlineEvent::Kind::Away;
    away.Seat = Rules::PlayerId::Four;
    away.Bot = true;
    OnlineEvent emote;
    emote.What = OnlineEvent::Kind::Emote;
    emote.Seat = Rules::PlayerId::Three;
    emote.Emote = "wow";
    std::vector<ServerMessage> messages = {
        Welcome{"p1", "Ann", "a3", std::nullopt},
        Welcome{"p1", "Ann", "a3", std::string("m9")},
        Refused{"update_required", "update the game"},
        RoomUpdate{"ABC234", GameMode::Battle, 4, true, 0, {person, bot}},
        ErrorReply{"out_of_turn", "not your turn"},
        Commit{"m9", std::string(64, 'a')},
        MatchStart{"m9", GameMode::Classic, 2, {Rules::PlayerColor::Blue, Rules::PlayerColor::Green}, {person, bot},
                   {"00112233445566778899aabbccddeeff", ""}, 2, 100, 0},
        EventMessage{"m9", 1, deadline},
        EventMessage{"m9", 2, away},
        EventMessage{"m9", 3, emote},
        MatchEnd{"m9", 80, {2, 0}, {200, 100}, std::string(64, 'b'), {"00112233445566778899aabbccddeeff", ""}},
    };
    for (int k = 0; k <= static_cast<int>(Rules::MatchEvent::Kind::End); ++k)
        messages.push_back(EventMessage{"m9", 4 + k, RulesEvent(static_cast<Rules::MatchEvent::Kind>(k))});
    for (const auto& m : messages) {
        const std::string text = ServerCodec::Encode(m);
        const ServerMessage back = ServerCodec::Decode(text);
        EXPECT_EQ(ServerCodec::Encode(back), text);
        if (const auto* e = std::get_if<EventMessage>(&m)) {
            EXPECT_EQ(std::get<EventMessage>(back).Event, e->Event) << text;
        }
    }
}

TEST(ServerCodec, BadTextsGiveAClearError) {
    const char* texts[] = {
        R"({"type":"event","match":"m","seq":0,"event":{"what":"Turn"}})",
        R"({"type":"event","match":"m","seq":1,"event":{"what":"Jump","seat":0}})",
        R"({"type":"event","match":"m","seq":1,"event":{"what":"Deadline","seat":0,"step":"nap","ms":1}})",
        R"({"type":"room","code":"","mode":"Classic","seats":2,"host":true,"you":0,"players":[{"seat":9}]})",
        R"({"type":"start","match":"m","settings":{"mode":"Classic","seats":2,"colors":["Pink"]}})",
        R"({"type":"end","match":"m","seq":3,"ranking":"first"})",
    };
    for (const char* t : texts) {
        try {
            ServerCodec::Decode(t);
            ADD_FAILURE() << t << " was read";
        } catch (const ProtocolError& e) {
            EXPECT_EQ(e.Code, "bad_message") << t;
        }
    }
}

TEST(RoomCode, TypedCodesAreReadInAnyCaseAndOthersRefused) {
    struct Case {
        const char* Typed;
        std::optional<std::string> Code;
    };
    const Case cases[] = {
        {"ABC234", "ABC234"}, {"abc234", "ABC234"}, {"  xyz789\t", "XYZ789"}, {"ABC23", std::nullopt},
        {"ABC2345", std::nullopt}, {"ABC0EF", std::nullopt}, {"ABCOEF", std::nullopt}, {"ABC1EF", std::nullopt},
        {"abcief", std::nullopt}, {"AB-234", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(RoomCode::Parse(c.Typed), c.Code) << c.Typed;
    EXPECT_EQ(RoomCode::From({0, 1, 31, 32, 255, 7}), "AB9A9H");
}

}  // namespace
}  // namespace Kestrune::Online::Test
