// The provider simulator's prompt outcomes and store answer, as tests and the game's stand-ins
// drive them, and what it refuses to be told.
#include <string>

#include "BackendFixture.h"

namespace Kestrune::Server::Tests {
namespace {

using nlohmann::json;

using ProviderControl = BackendFixture;

// Returns 0 when no reply came at all, which matches no expected status. A body that is not JSON
// becomes a discarded value instead of an exception, and reply keeps its old content when the
// request itself failed.
int PostStatus(httplib::Client& http, const std::string& path, const std::string& body, json* reply = nullptr) {
    auto r = http.Post(path, body, "application/json");
    if (r && reply) *reply = json::parse(r->body, nullptr, false);
    return r ? r->status : 0;
}

// The simulator remembers what it was told, so each step first posts a control and then logs in to
// see its effect.
TEST_F(ProviderControl, APromptFollowsWhatTheSimulatorWasTold) {
    auto& http = Client().Http();
    const std::string prompt = json{{"name", "erin"}, {"prompt", true}}.dump();
    json reply;

    struct Case {
        const char* outcome;
        int status;
        const char* field;  // what the reply carries
    };
    // Only a refusal is an HTTP error. A cancelled or silent prompt still answers 200 and is told
    // apart by the field in the body.
    for (const Case& c : {Case{"refuse", 403, "error"}, Case{"cancel", 200, "cancelled"}, Case{"silent", 200, "silent"},
                          Case{"accept", 200, "server_auth_code"}}) {
        ASSERT_EQ(PostStatus(http, "/provider/control", json{{"provider", "google"}, {"outcome", c.outcome}}.dump()), 200);
        EXPECT_EQ(PostStatus(http, "/provider/google/login", prompt, &reply), c.status) << c.outcome;
        EXPECT_TRUE(reply.contains(c.field)) << c.outcome << " " << reply.dump();
    }
    // Without a prompt (a player already signed in at the provider) the outcome does not apply.
    ASSERT_EQ(PostStatus(http, "/provider/control", json{{"provider", "google"}, {"outcome", "refuse"}}.dump()), 200);
    // The refusal set just above is still in force here, so the 200 comes from the missing prompt.
    EXPECT_EQ(PostStatus(http, "/provider/google/login", json{{"name", "erin"}}.dump(), &reply), 200);

    // A known account by name, and credentials the backend must refuse.
    ASSERT_EQ(PostStatus(http, "/provider/control",
                         json{{"provider", "facebook"}, {"outcome", "accept"}, {"name", "known"}}.dump()),
              200);
    // The prompt asks for erin, but the control named another account, and that one has to win.
    ASSERT_EQ(PostStatus(http, "/provider/facebook/login", prompt, &reply), 200);
    EXPECT_EQ(reply.value("name", ""), "known") << "the prompt signed in the account it was told";
    // These controls set only the credential. The provider's own login still succeeds with 200,
    // and it is the backend that has to turn the token down.
    for (const char* kind : {"forged", "expired"}) {
        ASSERT_EQ(PostStatus(http, "/provider/control", json{{"provider", "facebook"}, {"credential", kind}}.dump()), 200);
        ASSERT_EQ(PostStatus(http, "/provider/facebook/login", prompt, &reply), 200);
        ApiReply login = Call("LoginWithFacebook", {{"AccessToken", reply.value("access_token", "")}, {"CreateAccount", true}});
        EXPECT_EQ(login.Error(), "InvalidFacebookToken") << kind;
    }
}

TEST_F(ProviderControl, BadControlsAreRefusedAndChangeNothing) {
    auto& http = Client().Http();
    // In turn: text that is not JSON, JSON that is not an object, an unknown provider, an unknown
    // outcome, an unknown credential and a name of the wrong type.
    for (const char* body : {"not json", "[]", R"({"provider":"myspace"})", R"({"provider":"apple","outcome":"maybe"})",
                             R"({"provider":"apple","credential":"stolen"})", R"({"provider":"apple","name":7})"}) {
        json reply;
        EXPECT_EQ(PostStatus(http, "/provider/control", body, &reply), 400) << body;
        // The simulator's error is an object with a type, unlike the plain string that ApiReply
        // and RawReply compare.
        EXPECT_EQ(reply["error"].value("type", ""), "InvalidRequest") << body;
    }
    json reply;
    // Apple is asked because three of the refused bodies named it, so a control applied in part
    // would show here.
    EXPECT_EQ(PostStatus(http, "/provider/apple/login", json{{"name", "fay"}, {"prompt", true}}.dump(), &reply), 200);
    EXPECT_TRUE(reply.contains("identity_token")) << "the refused controls left the default: accept";
    for (const char* body : {"{}", R"({"current_version":3})", "nope"})
        EXPECT_EQ(PostStatus(http, "/provider/store/control", body), 400) << body;
    // The version parameter is left out, which has to be refused instead of being taken as some
    // default version.
    auto missing = http.Get("/provider/store/app-update");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 400);
}

TEST_F(ProviderControl, TheStoreOffersAnUpdateOnlyForAnOlderVersion) {
    auto& http = Client().Http();
    struct Case {
        const char* current;
        const char* installed;
        int availability;
    };
    // Parts compare as numbers: 1.10 is newer than 1.9, though as text it would sort before it. A
    // missing part counts as zero, so 2.0.0 equals 2.0, while 2.0.1 is newer. An empty current
    // version offers nothing. The expected value is 2 for an update and 1 for none.
    for (const Case& c : {Case{"", "1.0.0", 1}, Case{"1.10", "1.9", 2}, Case{"1.9", "1.10", 1}, Case{"2.0.0", "2.0", 1},
                          Case{"2.0.1", "2.0", 2}, Case{"0.1.0", "0.1.0", 1}}) {
        ASSERT_EQ(PostStatus(http, "/provider/store/control", json{{"current_version", c.current}}.dump()), 200);
        auto r = http.Get(std::string("/provider/store/app-update?version=") + c.installed);
        ASSERT_TRUE(r && r->status == 200);
        // The fallback 0 is neither expected value, so a reply without the field fails.
        EXPECT_EQ(json::parse(r->body).value("updateAvailability", 0), c.availability) << c.current << " vs " << c.installed;
    }
}

}  // namespace
}  // namespace Kestrune::Server::Tests
