// What a guessed or stolen secret is worth: device ids are stored hashed (existing guests still
// sign in), an account holds at most a few live tickets, and an address that keeps failing
// sign-ins or ticket checks is held back.
#include <memory>
#include <string>

#include "BackendFixture.h"
#include "RawConnection.h"
#include "server/FailureLimiter.h"
#include "server/PostgresConnection.h"
#include "server/SessionTickets.h"
#include "server/SqliteConnection.h"

namespace Kestrune::Server::Tests {
namespace {

using nlohmann::json;

std::unique_ptr<SqlConnection> Connect(const TestDatabase& database) {
    if (database.Kind() == Store::Sqlite) return std::make_unique<SqliteConnection>(database.Location());
    return std::make_unique<PostgresConnection>(database.Location());
}

std::vector<std::string> AndroidSubjects(SqlConnection& db) {
    std::vector<std::string> subjects;
    auto& query = db.Prepare("SELECT subject FROM identities WHERE provider = 'android' ORDER BY subject");
    while (query.Step()) subjects.push_back(query.Text(0));
    query.Reset();
    return subjects;
}

class GuestSecrets : public BackendFixture {
protected:
    ApiReply SignIn(const std::string& deviceId, bool create = false) {
        return Call("LoginWithAndroidDeviceID", {{"AndroidDeviceId", deviceId}, {"CreateAccount", create}});
    }
};

TEST_P(GuestSecrets, DeviceIdsAreStoredOnlyAsHashes) {
    Session guest = NewGuest("a-device-id-of-mine");
    StopServer();
    auto subjects = AndroidSubjects(*Connect(*m_Database));
    ASSERT_EQ(subjects.size(), 1u);
    EXPECT_EQ(subjects[0].find("a-device-id-of-mine"), std::string::npos) << subjects[0];
    StartServer();
    EXPECT_EQ(SignIn("a-device-id-of-mine").Data().value("PlayFabId", ""), guest.PlayFabId);
}

// A database written before ids were hashed, at each version it may have been left at.
TEST_P(GuestSecrets, GuestsStoredInTheClearStillSignInAfterTheUpgrade) {
    struct Case {
        const char* Name;
        const char* Downgrade;  // what the database of before lacks
    };
    const Case cases[] = {
        {"version 1", "UPDATE schema_version SET version = 1"},
        {"versions not yet recorded", "DROP TABLE schema_version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string device = std::string("old-device ") + c.Name;
        Session guest = NewGuest(device);
        StopServer();
        {
            auto db = Connect(*m_Database);
            db->Prepare("UPDATE identities SET subject = ?1 WHERE player_id = ?2").Bind(device, guest.PlayFabId).Run();
            db->Execute(c.Downgrade);
        }
        StartServer();
        ApiReply again = SignIn(device);
        ASSERT_TRUE(again.Ok()) << again.Body.dump();
        EXPECT_EQ(again.Data()["PlayFabId"], guest.PlayFabId);
        EXPECT_EQ(again.Data()["NewlyCreated"], false);
        StopServer();
        for (const auto& subject : AndroidSubjects(*Connect(*m_Database))) EXPECT_EQ(subject.find("old-device"), std::string::npos);
        StartServer();
    }
    // Hashed once only: every guest still signs in after another start.
    RestartServer({});
    for (const Case& c : cases) EXPECT_TRUE(SignIn(std::string("old-device ") + c.Name).Ok()) << c.Name;
}

TEST_P(GuestSecrets, AnAccountKeepsOnlyItsNewestTicketsAlive) {
    std::vector<std::string> tickets;
    for (int i = 0; i < SessionTickets::MaxLivePerPlayer + 2; ++i) {
        ApiReply login = SignIn("many-logins", true);
        ASSERT_TRUE(login.Ok()) << login.Body.dump();
        tickets.push_back(login.Data()["SessionTicket"]);
    }
    for (size_t i = 0; i < tickets.size(); ++i) {
        const bool live = i >= 2;
        ApiReply reply = Call("GetUserInventory", json::object(), tickets[i]);
        EXPECT_EQ(reply.Ok(), live) << "ticket " << i << " " << reply.Body.dump();
        if (!live) {
            EXPECT_EQ(reply.Error(), "NotAuthenticated");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Store, GuestSecrets, BothStores(), StoreParamName);

// From one address: the guesses a burst allows, then a refusal, whatever the guess.
class FailedChecks : public BackendFixture {
public:
    RawReply From(const std::string& address, const std::string& operation, const json& body,
                  const std::string& ticket = "") {
        RawConnection connection(m_Server->Port(), address);
        connection.Send(RawPost(operation, body.dump(), ticket.empty() ? "" : "X-Authorization: " + ticket + "\r\n"));
        return connection.ReadReply();
    }
};

TEST_F(FailedChecks, GuessesFromOneAddressAreHeldBackAndOthersAreNot) {
    Session player = NewGuest("the-real-device");
    const std::string guessedTicket = player.PlayFabId + "-" + std::string(64, 'b');
    struct Guess {
        const char* Name;
        const char* Address;
        std::function<RawReply(FailedChecks&, const char* address)> Try;
        const char* Refusal;
    };
    const Guess guesses[] = {
        {"device ids", "127.0.0.21",
         [](FailedChecks& t, const char* a) {
             return t.From(a, "LoginWithAndroidDeviceID", {{"AndroidDeviceId", "guess"}, {"CreateAccount", false}});
         },
         "AccountNotFound"},
        {"tickets", "127.0.0.22",
         [&](FailedChecks& t, const char* a) { return t.From(a, "GetUserInventory", json::object(), guessedTicket); },
         "NotAuthenticated"},
    };
    for (const Guess& g : guesses) {
        SCOPED_TRACE(g.Name);
        for (int i = 0; i < static_cast<int>(FailureLimiter::Burst); ++i) ASSERT_EQ(g.Try(*this, g.Address).Error(), g.Refusal);
        RawReply held = g.Try(*this, g.Address);
        EXPECT_EQ(held.Status, 429);
        EXPECT_EQ(held.Error(), "APIClientRequestRateLimitExceeded");
        // Even the right secret waits, or guessing would go on unseen.
        EXPECT_EQ(From(g.Address, "GetUserInventory", json::object(), player.Ticket).Status, 429);
        // Another address is not held back.
        EXPECT_EQ(From("127.0.0.23", "GetUserInventory", json::object(), player.Ticket).Status, 200);
        // One more guess is allowed per interval.
        AdvanceClock(FailureLimiter::RefillMs);
        EXPECT_EQ(g.Try(*this, g.Address).Error(), g.Refusal);
        EXPECT_EQ(g.Try(*this, g.Address).Status, 429);
    }
    // Requests without a ticket, or with one of no possible form, are no guesses.
    for (int i = 0; i < 2 * static_cast<int>(FailureLimiter::Burst); ++i) {
        ASSERT_EQ(From("127.0.0.24", "GetUserInventory", json::object(), i % 2 ? "junk" : "").Status, 401);
    }
}

}  // namespace
}  // namespace Kestrune::Server::Tests
