#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "server/Database.h"

namespace httplib {
class Server;
}

namespace Kestrune::Server {

// Plays the sign-in providers (Facebook, Google Play Games, Sign in with Apple) on this machine.
// It keeps named test identities, issues their credentials, and the backend's logins accept a
// provider credential only when this simulator issued it and it has not expired. Credentials are
// stored as SHA-256 only.
//
// Endpoints (bodies and replies are JSON):
//   POST /provider/facebook/login   {"name": "alice", "email"?: "..."}
//        -> {"access_token", "token_type": "bearer", "expires_in", "id", "name", "email"}
//   GET  /provider/facebook/graph/me?fields=name,email
//        with "Authorization: Bearer <access_token>" or "&access_token=<access_token>"
//        -> {"id", "name"?, "email"?}   (only the fields asked for; "name" when none are)
//        errors: 400 {"error": {"message", "type": "OAuthException", "code": 190}}
//   POST /provider/google/login     {"name": "bob"}
//        -> {"server_auth_code", "expires_in", "id", "name", "email"}
//   POST /provider/apple/login      {"name": "carol", "email"?: "..."}
//        -> {"identity_token", "expires_in", "id", "name", "email"}
// The same name always is the same identity (same "id"), so logging in again reaches the same
// backend account. Other simulator errors: 400 {"error": {"message", "type": "InvalidRequest"}}.
//
// What the player does at a provider's sign-in prompt is set per provider, for tests and for
// trying the game's failure paths by hand, and holds until set again:
//   POST /provider/control  {"provider": "facebook"|"google"|"apple",
//                            "outcome"?: "accept"|"refuse"|"cancel"|"silent",
//                            "name"?: "alice" (the account the prompt signs in; "" = the one asked for),
//                            "credential"?: "valid"|"forged"|"expired"}
//   A login asked with "prompt": true follows the outcome: accept issues a credential, refuse
//   answers 403 {"error": {"message", "type": "SignInRefused"}}, cancel {"cancelled": true},
//   silent {"silent": true} (the prompt never reports back). "forged" hands back a credential
//   this simulator never issued, "expired" one that has already expired; both apply to every
//   credential issued while set.
// The store's in-app update service:
//   POST /provider/store/control {"current_version": "1.2.0"}   ("" = every version is current)
//   GET  /provider/store/app-update?version=1.0.0
//        -> {"updateAvailability": 1 (not available) | 2 (available), "currentVersion"}
class ProviderSimulator {
public:
    struct Identity {
        std::string Provider;  // "facebook", "google", "apple"
        std::string Subject;   // the provider's user id
    };

    ProviderSimulator(Database& database, std::function<int64_t()> nowMs);

    void Register(httplib::Server& server);
    // The methods one of the paths above takes ("POST"), empty for any other path.
    static std::string AllowedMethods(const std::string& path);

    // Inside a transaction: the identity behind a credential of `provider`, if this simulator
    // issued it and it is still valid.
    static std::optional<Identity> Verify(SqlConnection& db, const std::string& provider,
                                          const std::string& credential, int64_t nowMs);

    static constexpr int64_t CredentialLifetimeMs = 30LL * 24 * 3600 * 1000;

    enum class Outcome { Accept, Refuse, Cancel, Silent };
    enum class CredentialKind { Valid, Forged, Expired };
    struct Control {
        Outcome Prompt = Outcome::Accept;
        std::string Name;  // empty: the name the login asked for
        CredentialKind Credential = CredentialKind::Valid;
    };
    // The same as POST /provider/control, for a host holding the simulator.
    void SetControl(const std::string& provider, Control control);
    void SetStoreCurrentVersion(std::string version);

private:
    struct Issued {
        std::string Credential;
        std::string Subject;
        std::string Name;
        std::string Email;
    };
    Issued IssueFor(const std::string& provider, const std::string& name, const std::string& email,
                    CredentialKind kind);
    Control ControlOf(const std::string& provider) const;
    void RegisterControls(httplib::Server& server);

    Database& m_Database;
    mutable std::mutex m_ControlMutex;  // the server's worker threads read the controls
    std::map<std::string, Control> m_Controls;
    std::string m_StoreCurrentVersion;
    std::function<int64_t()> m_NowMs;
};

}  // namespace Kestrune::Server
