// Money moves only through what the server checks: minting refused, settlements proven by replay
// and paid once, ad completion tokens redeemed once, offline matches settled within a cap.
#include <functional>
#include <string>
#include <vector>

#include "BackendFixture.h"
#include "EconomyLogs.h"
#include "ServerProcess.h"
#include "platform/AdRewardToken.h"
#include "rules/MatchReplay.h"
#include "rules/RewardTable.h"

namespace Kestrune::Server::Tests {
namespace {

using nlohmann::json;

constexpr const char* AdKey = "economy-test-signing-key";

class ServerEconomy : public BackendFixture {
public:  // the cases of a table call into the fixture
    void SetUp() override {
        BackendFixture::SetUp();
        RestartServer([](ServerOptions& o) { ServerSettings(o); });
    }
    // Each restart in these tests calls it, so the signing key and the cap stay the same; a test
    // that needs another value sets it afterwards.
    static void ServerSettings(ServerOptions& o) {
        o.Economy.AllowClientEconomy = false;
        o.Economy.AdSigningKey = AdKey;
        // As many as the offline test has cases, so that its fourth log meets the limit.
        o.Economy.OfflineSettlementsPerDay = 3;
    }

    static std::string Token(const std::string& purpose, int64_t issuedMs, const std::string& key = AdKey) {
        return Platform::AdRewardToken::Fresh(purpose, issuedMs).Sign(key);
    }
    std::string Token(const std::string& purpose) { return Token(purpose, m_Clock->load()); }

    // The cloud function's answer: its result, or its error's name in "Error".
    json Script(const std::string& function, const json& parameter, const std::string& ticket) {
        // A refusing function still gives a successful call with the error inside the data, so a
        // failed call is a test failure in itself. Its error name, transport, matches no refusal
        // the tests expect.
        ApiReply reply = Call("ExecuteCloudScript", {{"FunctionName", function}, {"FunctionParameter", parameter}}, ticket);
        EXPECT_TRUE(reply.Ok()) << reply.Body.dump();
        if (!reply.Ok()) return {{"Error", "transport"}};
        const json& data = reply.Data();
        if (data.contains("Error")) return {{"Error", data["Error"]["Error"]}, {"Message", data["Error"]["Message"]}};
        return data["FunctionResult"];
    }
    json Start(const std::string& ticket, int seats = 2, std::optional<std::string> adToken = {}) {
        json p = {{"Settings", {{"mode", 0}, {"color", 0}, {"count", seats}, {"bots", 0}}}};
        // EntryAdToken is left out altogether unless given; with a valid one the start costs no
        // coins, without it 100.
        if (adToken) p["EntryAdToken"] = *adToken;
        return Script("startMatch", p, ticket);
    }
    // The seats must be those the match was started with, or the log's settings no longer match
    // it. DieSeed arrives as decimal text, which stoull reads into the full 64 bits.
    static Rules::MoveLog LogOf(const json& started, int seats = 2, const std::vector<std::string>& faces = {}) {
        return EconomyLogs::Play(EconomyLogs::AgainstBots(seats), std::stoull(started["DieSeed"].get<std::string>()),
                                 faces);
    }
    json Settle(const std::string& ticket, const std::string& matchId, const std::string& log) {
        return Script("settleMatch", {{"MatchId", matchId}, {"Log", log}}, ticket);
    }
    json Statistics(const std::string& ticket) {
        json out = json::object();
        // Kept in a variable: before C++23, looping directly over a part of the returned temporary
        // would leave the loop with a dangling reference.
        const json data = LoadInitialData(ticket);
        for (const json& s : data["Statistics"]) out[s["StatisticName"].get<std::string>()] = s["Value"];
        return out;
    }
    // What a refusal must leave as it was.
    json Account(const std::string& ticket) { return {{"wallet", Inventory(ticket)["VirtualCurrency"]}, {"stats", Statistics(ticket)}}; }
};

TEST_P(ServerEconomy, ClientMintingIsRefusedUnlessADevelopmentServerAllowsIt) {
    struct Case {
        const char* Operation;
        json Body;
    };
    // The same bodies are sent twice: refused with 403 under the test settings, then accepted once
    // client changes are allowed. So it is the setting that refuses them, not their values,
    // extreme as some are.
    const std::vector<Case> cases = {
        {"AddUserVirtualCurrency", {{"VirtualCurrency", "CN"}, {"Amount", 999999}}},
        {"AddUserVirtualCurrency", {{"VirtualCurrency", "GM"}, {"Amount", 100000}}},
        {"UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "GameWins"}, {"Value", 2147483647}}}}}},
        {"UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "WinStreak"}, {"Value", -5}}}}}},
    };
    Session player = NewGuest();
    const json before = Account(player.Ticket);
    for (const Case& c : cases) {
        ApiReply reply = Call(c.Operation, c.Body, player.Ticket);
        EXPECT_EQ(reply.Status, 403) << c.Operation << " " << c.Body.dump();
        EXPECT_EQ(reply.Error(), "APIClientRequestsNotAllowed") << c.Operation;
    }
    EXPECT_EQ(Account(player.Ticket), before);

    RestartServer([](ServerOptions& o) {
        // Called first, because it sets AllowClientEconomy to false and would undo the line below.
        // The ticket from before the restart stays in use.
        ServerSettings(o);
        o.Economy.AllowClientEconomy = true;
    });
    for (const Case& c : cases) EXPECT_TRUE(Call(c.Operation, c.Body, player.Ticket).Ok()) << c.Operation;
}

TEST_P(ServerEconomy, AStartedMatchTakesTheFeeAndIsPaidTheRankItsLogProves) {
    struct Case {
        int Seats;
    };
    for (const Case& c : std::vector<Case>{{2}, {3}, {4}}) {
        Session player = NewGuest();
        json started = Start(player.Ticket, c.Seats);
        ASSERT_FALSE(started.contains("Error")) << started.dump();
        EXPECT_EQ(started["Balance"], 400);
        EXPECT_EQ(Balance(player.Ticket, "CN"), 400);
        const Rules::MoveLog log = LogOf(started, c.Seats);
        // The expected result comes from replaying the log here, so no rank or reward is
        // hard-coded. Rank is the position in the reward list counted from one: seat One at index
        // 1 is rank 2. A rank of 0 would mean it was not listed.
        const Rules::MatchState end = Rules::MatchReplay::Play(log);
        const auto rewards = Rules::RewardTable::Of(end);
        int rank = 0, reward = 0;
        for (size_t i = 0; i < rewards.size(); ++i)
            if (rewards[i].first == Rules::PlayerId::One) rank = static_cast<int>(i) + 1, reward = rewards[i].second;
        json settled = Settle(player.Ticket, started["MatchId"], log.Write());
        ASSERT_FALSE(settled.contains("Error")) << settled.dump();
        EXPECT_EQ(settled["Rank"], rank) << c.Seats;
        EXPECT_EQ(settled["Reward"], reward);
        EXPECT_EQ(settled["Verified"], true);
        // The fee of 100 is gone since the start, so a reward of 150 would give 550. TotalEarnings
        // below holds the reward alone, without the fee taken off.
        EXPECT_EQ(Balance(player.Ticket, "CN"), 400 + reward);
        json stats = Statistics(player.Ticket);
        EXPECT_EQ(stats["TotalGames"], 1);
        EXPECT_EQ(stats["TotalEarnings"], reward);
        // The win is looked up under the winner's counter: GameWins for seat One, otherwise a name
        // built from the enum value plus one, so value 2 gives Player3Wins. A missing counter
        // reads as 0 and fails the comparison instead of throwing.
        const bool won = end.Winner == Rules::PlayerId::One;
        EXPECT_EQ(stats["WinStreak"], won ? 1 : 0);
        EXPECT_EQ(stats.value(won ? "GameWins" : "Player" + std::to_string(static_cast<int>(end.Winner) + 1) + "Wins",
                              json(0)),
                  1);
    }
}

TEST_P(ServerEconomy, ForgedReplayedOrRuleBreakingSettlementsAreRefusedAndChangeNothing) {
    Session player = NewGuest();
    Session other = NewGuest();
    json started = Start(player.Ticket);
    // A real match of another account, for the last case: the answer must be the same NoSuchMatch
    // as for an id that does not exist.
    json othersMatch = Start(other.Ticket);
    const std::string id = started["MatchId"];
    // Each edit below takes the log by value, so a case changes its own copy and this one stays
    // valid for the true settlement at the end.
    const Rules::MoveLog good = LogOf(started);
    using Edit = std::function<std::string(Rules::MoveLog)>;
    struct Case {
        const char* Name;
        std::string MatchId;
        Edit Log;
        const char* Refusal;
    };
    // Flipping the lowest bit always gives a different seed, as 12 becomes 13. Each case names the
    // refusal it must meet, so a log turned away for the wrong reason fails too.
    const std::vector<Case> cases = {
        {"another seed", id, [](Rules::MoveLog l) { l.DieSeed ^= 1; return l.Write(); }, "SeedMismatch"},
        {"another bot stream", id, [](Rules::MoveLog l) { l.BotSeed ^= 1; return l.Write(); }, "SeedMismatch"},
        {"four seats for two", id, [](Rules::MoveLog l) { l.Settings.Count = 4; return l.Write(); }, "SettingsMismatch"},
        {"a piece that cannot move", id,
         [](Rules::MoveLog l) { l.Choices.front().Piece = (l.Choices.front().Piece + 1) % 4; return l.Write(); },
         "IllegalLog"},
        {"a match cut short", id, [](Rules::MoveLog l) { l.Choices.resize(l.Choices.size() / 2); return l.Write(); },
         "IllegalLog"},
        {"choices after the end", id, [](Rules::MoveLog l) { l.Choices.push_back(l.Choices.back()); return l.Write(); },
         "IllegalLog"},
        {"a face chosen without an advertisement", id,
         [](Rules::MoveLog l) {
             // The entry is shaped like those Play writes for a chosen face, but its token was not
             // signed, and the refusal must name the token.
             l.Choices.insert(l.Choices.begin(), {Rules::MoveLog::Choice::Kind::Face, Rules::PlayerId::One, 6, false, "x"});
             return l.Write();
         },
         "AdTokenInvalid"},
        {"not a move log", id, [](Rules::MoveLog) { return std::string("{\"rules\":1}"); }, "IllegalLog"},
        {"no such match", "ABCDEF0123456789", [](Rules::MoveLog l) { return l.Write(); }, "NoSuchMatch"},
        {"another player's match", othersMatch["MatchId"], [](Rules::MoveLog l) { return l.Write(); }, "NoSuchMatch"},
    };
    // Taken after the start, so the 100 coins are already gone: a refusal must neither give them
    // back nor take more.
    const json before = Account(player.Ticket);
    for (const Case& c : cases) {
        json refused = Settle(player.Ticket, c.MatchId, c.Log(good));
        EXPECT_EQ(refused.value("Error", json()), c.Refusal) << c.Name << ": " << refused.dump();
        EXPECT_EQ(Account(player.Ticket), before) << c.Name;
    }
    // The match is still open to its true log, and then to nothing more.
    EXPECT_FALSE(Settle(player.Ticket, id, good.Write()).contains("Error"));
    // A match not settled within its lifetime no longer is.
    json expired = Start(player.Ticket);
    // The LL matters: 31 days are 2,678,400,000 milliseconds, more than a 32-bit int can hold.
    AdvanceClock(31LL * 24 * 3600 * 1000);
    // A new login to the same account after the jump in time. With another account the answer
    // would be NoSuchMatch, not MatchExpired.
    const Session back = NewGuest("device-1");
    EXPECT_EQ(Settle(back.Ticket, expired["MatchId"], LogOf(expired).Write()).value("Error", json()), "MatchExpired");
}

TEST_P(ServerEconomy, ASettledMatchIsPaidOnceAcrossRetriesAndRestarts) {
    Session player = NewGuest();
    json started = Start(player.Ticket);
    const std::string log = LogOf(started).Write();
    json first = Settle(player.Ticket, started["MatchId"], log);
    ASSERT_FALSE(first.contains("Error")) << first.dump();
    // Taken after the first payment; the retries, the offline attempts and the restart must all
    // leave it unchanged.
    const json paid = Account(player.Ticket);
    // A respaced copy is the same log.
    const std::string respaced = json::parse(log).dump(2);
    for (const std::string& again : {log, respaced, log}) {
        json repeat = Settle(player.Ticket, started["MatchId"], again);
        EXPECT_EQ(repeat["AlreadySettled"], true);
        EXPECT_EQ(repeat["Reward"], first["Reward"]);
        EXPECT_EQ(repeat["Balance"], first["Balance"]);
    }
    // Sent as an offline match it pays nothing either, and other choices on the same dice are refused.
    EXPECT_EQ(Script("settleOfflineMatch", {{"Log", log}}, player.Ticket)["AlreadySettled"], true);
    Rules::MoveLog other = Rules::MoveLog::Read(log);
    // Same seeds but one choice fewer. The answer is then an error named AlreadySettled, unlike
    // the true flag of that name that a faithful repeat gets.
    other.Choices.pop_back();
    EXPECT_EQ(Script("settleOfflineMatch", {{"Log", other.Write()}}, player.Ticket).value("Error", json()),
              "AlreadySettled");
    RestartServer([](ServerOptions& o) { ServerSettings(o); });
    EXPECT_EQ(Settle(player.Ticket, started["MatchId"], log)["AlreadySettled"], true);
    EXPECT_EQ(Account(player.Ticket), paid);
}

TEST(EconomyKill, ASettlementAnsweredBeforeAKillIsPaidOnceAfterIt) {
    const std::string binary = ServerProcess::Binary();
    if (binary.empty()) GTEST_SKIP() << "KESTRUNE_TEST_BIN_DIR is not set";
    TestDatabase database(Store::Sqlite);
    auto server = std::make_unique<ServerProcess>(binary, database.Location());
    ApiClient client(server->Port());
    ApiReply login = client.Call("LoginWithAndroidDeviceID", {{"AndroidDeviceId", "kill-1"}, {"CreateAccount", true}});
    ASSERT_TRUE(login.Ok());
    const std::string ticket = login.Data()["SessionTicket"];
    auto script = [&](ApiClient& c, const std::string& f, const json& p) {
        return c.Call("ExecuteCloudScript", {{"FunctionName", f}, {"FunctionParameter", p}}, ticket).Data();
    };
    json started = script(client, "startMatch", {{"Settings", {{"mode", 0}, {"color", 0}, {"count", 2}, {"bots", 0}}}})
                       ["FunctionResult"];
    const std::string log =
        EconomyLogs::Play(EconomyLogs::AgainstBots(), std::stoull(started["DieSeed"].get<std::string>())).Write();
    json first = script(client, "settleMatch", {{"MatchId", started["MatchId"]}, {"Log", log}})["FunctionResult"];
    // Killed right after the answer, leaving no orderly shutdown in which to save: the payment
    // must already be stored.
    server->Kill();
    server = std::make_unique<ServerProcess>(binary, database.Location());
    ApiClient again(server->Port());
    json retry = script(again, "settleMatch", {{"MatchId", started["MatchId"]}, {"Log", log}})["FunctionResult"];
    EXPECT_EQ(retry["AlreadySettled"], true);
    ApiReply inventory = again.Call("GetUserInventory", json::object(), ticket);
    EXPECT_EQ(inventory.Data()["VirtualCurrency"]["CN"], first["Balance"]);
    // Ties the first answer to the fee and reward, 500 - 100 + Reward; the check above only shows
    // that both servers agree.
    EXPECT_EQ(first["Balance"], 400 + first["Reward"].get<int>());
}

TEST_P(ServerEconomy, AnAdTokenPaysOnce) {
    struct Case {
        const char* Name;
        // Spends the token once and returns the server's answer. The lambdas capture nothing and
        // get the fixture as an argument.
        std::function<json(ServerEconomy&, const std::string& ticket, const std::string& token)> Use;
        const char* Purpose;
        // A negative value means not checked: after a chosen face the coins depend on the match's
        // reward.
        int64_t CoinsAfterOne;  // from 500
        int64_t GemsAfterOne;
    };
    const std::vector<Case> cases = {
        {"coin button", [](ServerEconomy& t, const std::string& k, const std::string& tok) {
             return t.Script("redeemAdReward", {{"Token", tok}}, k); }, "coins", 600, 0},
        {"gem button", [](ServerEconomy& t, const std::string& k, const std::string& tok) {
             return t.Script("redeemAdReward", {{"Token", tok}}, k); }, "gems", 500, 10},
        {"entry ad", [](ServerEconomy& t, const std::string& k, const std::string& tok) { return t.Start(k, 2, tok); },
         "entry", 500, 0},
        {"chosen face", [](ServerEconomy& t, const std::string& k, const std::string& tok) {
             // Each use starts a match of its own, so a second use is refused for its token and
             // not because the match was settled.
             json started = t.Start(k);
             return t.Settle(k, started["MatchId"], LogOf(started, 2, {tok}).Write()); }, "roll", -1, 0},
    };
    for (const Case& c : cases) {
        Session player = NewGuest();
        const std::string token = Token(c.Purpose);
        json first = c.Use(*this, player.Ticket, token);
        EXPECT_FALSE(first.contains("Error")) << c.Name << ": " << first.dump();
        const json paid = Account(player.Ticket);
        if (c.CoinsAfterOne >= 0) {
            EXPECT_EQ(paid["wallet"]["CN"], c.CoinsAfterOne) << c.Name;
        }
        EXPECT_EQ(paid["wallet"]["GM"], c.GemsAfterOne) << c.Name;
        if (std::string(c.Purpose) == "entry") {
            // The second use of an entry token starts nothing: the refusal comes before the fee.
            EXPECT_EQ(c.Use(*this, player.Ticket, token).value("Error", json()), "AdTokenUsed");
        } else if (std::string(c.Purpose) == "roll") {
            json refused = c.Use(*this, player.Ticket, token);
            EXPECT_EQ(refused.value("Error", json()), "AdTokenUsed") << refused.dump();
            continue;  // that attempt took a second fee for a match never settled: nothing paid
        } else {
            EXPECT_EQ(c.Use(*this, player.Ticket, token).value("Error", json()), "AdTokenUsed") << c.Name;
        }
        EXPECT_EQ(Account(player.Ticket), paid) << c.Name;
        // Nor does another player get paid with it.
        Session other = NewGuest();
        EXPECT_EQ(c.Use(*this, other.Ticket, token).value("Error", json()), "AdTokenUsed") << c.Name;
    }
}

TEST_P(ServerEconomy, AdTokensTheNetworkDidNotSignOrThatPayForSomethingElseAreRefused) {
    Session player = NewGuest();
    const int64_t now = m_Clock->load();
    struct Case {
        const char* Name;
        std::string Token;
        const char* Refusal;
    };
    std::string tampered = Token("gems");
    // The purpose stands readable in the signed text, and changing it leaves the old signature
    // over other content. If the word were absent, find would return npos and replace would throw.
    tampered.replace(tampered.find("gems"), 4, "coins");
    // Each token is wrong in its own way: the entry token is correctly signed but meant for
    // something else, and the old one is genuine but eight days old, so it alone is reported as
    // expired.
    const std::vector<Case> cases = {
        {"another key", Token("coins", now, "not-the-networks-key"), "AdTokenInvalid"},
        {"tampered purpose", tampered, "AdTokenInvalid"},
        {"an entry token at the coin button", Token("entry"), "AdTokenInvalid"},
        {"too old", Token("coins", now - 8LL * 24 * 3600 * 1000), "AdTokenExpired"},
        {"not a token", "ar1.coins", "AdTokenInvalid"},
    };
    const json before = Account(player.Ticket);
    for (const Case& c : cases) {
        EXPECT_EQ(Script("redeemAdReward", {{"Token", c.Token}}, player.Ticket).value("Error", json()), c.Refusal)
            << c.Name;
    }
    EXPECT_EQ(Account(player.Ticket), before);
}

TEST_P(ServerEconomy, OfflineMatchesAreSettledOncePerLogUnverifiedAndCappedPerDay) {
    Session player = NewGuest();
    struct Case {
        const char* Name;
        Rules::MatchSettings Settings;
        uint64_t Seed;
    };
    // The test picks these seeds itself; they were not issued by the server for a match it
    // started, which goes with Verified being false below.
    const std::vector<Case> cases = {
        {"against bots", EconomyLogs::AgainstBots(), 11},
        {"pass-and-play", EconomyLogs::PassAndPlay(), 12},
        {"four against bots", EconomyLogs::AgainstBots(4), 13},
    };
    int64_t coins = 500;
    int games = 0;
    for (const Case& c : cases) {
        const Rules::MoveLog log = EconomyLogs::Play(c.Settings, c.Seed);
        json settled = Script("settleOfflineMatch", {{"Log", log.Write()}}, player.Ticket);
        ASSERT_FALSE(settled.contains("Error")) << c.Name << ": " << settled.dump();
        EXPECT_EQ(settled["Verified"], false);
        const bool bots = c.Settings.Type == Rules::GameType::WithBot;
        // An offline match pays its fee at settlement: reward less 100, but no more lost than the
        // account holds. With 500 coins and no reward the change is -100; with 60 coins it would
        // be max(-100, -60) = -60, leaving 0. Pass-and-play moves no coins but still counts as a
        // game.
        const int64_t change = bots ? std::max<int64_t>(settled["Reward"].get<int64_t>() - 100, -coins) : 0;
        EXPECT_EQ(settled["CoinChange"], change) << c.Name;
        coins += change;
        EXPECT_EQ(Balance(player.Ticket, "CN"), coins) << c.Name;
        EXPECT_EQ(Statistics(player.Ticket)["TotalGames"], ++games) << c.Name;
        // The same log again: the same answer, nothing paid.
        EXPECT_EQ(Script("settleOfflineMatch", {{"Log", log.Write()}}, player.Ticket)["AlreadySettled"], true);
        EXPECT_EQ(Balance(player.Ticket, "CN"), coins);
    }
    // The day's cap (3 here) keeps the fourth for later; a day on, it is settled.
    const std::string fourth = EconomyLogs::Play(EconomyLogs::AgainstBots(), 14).Write();
    // Resending each log did not use up the cap, or the third case would have been refused. This
    // refusal is not held against the log either: the same text is accepted a day later.
    EXPECT_EQ(Script("settleOfflineMatch", {{"Log", fourth}}, player.Ticket).value("Error", json()), "DailyLimit");
    EXPECT_EQ(Statistics(player.Ticket)["TotalGames"], games);
    AdvanceClock(24LL * 3600 * 1000 + 1);
    player = NewGuest("device-1");
    EXPECT_FALSE(Script("settleOfflineMatch", {{"Log", fourth}}, player.Ticket).contains("Error"));
    // A chosen face in pass-and-play is not a rule of that game.
    Rules::MoveLog local = EconomyLogs::Play(EconomyLogs::PassAndPlay(), 15);
    // The token is genuine and this is only the second settlement since the clock moved, so
    // neither the token nor the daily cap explains the refusal, only the kind of game.
    local.Choices.insert(local.Choices.begin(), {Rules::MoveLog::Choice::Kind::Face, Rules::PlayerId::One, 6, false,
                                                 Token("roll")});
    EXPECT_EQ(Script("settleOfflineMatch", {{"Log", local.Write()}}, player.Ticket).value("Error", json()), "IllegalLog");
}

INSTANTIATE_TEST_SUITE_P(Store, ServerEconomy, BothStores(), StoreParamName);

}  // namespace
}  // namespace Kestrune::Server::Tests
