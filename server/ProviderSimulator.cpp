/*
 * Plays the part of three sign-in providers and an app store's update check, over HTTP routes
 * under /provider/. A login issues a random credential whose hash and expiry go into the database,
 * and Verify later turns that credential back into a provider and subject. The control routes
 * change how later logins and update checks answer; those settings are members guarded by
 * m_ControlMutex, while players and credentials live in the database. The handlers keep a pointer
 * to this object, so it must outlive the server's handling of requests.
 */
#include "server/ProviderSimulator.h"

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "server/Crypto.h"

namespace Kestrune::Server {

namespace {

using nlohmann::json;

// Counted in bytes, not characters: a letter that takes two bytes in UTF-8 uses up two of the 64.
constexpr size_t MaxNameLength = 64;

void Reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    // Names come from requests and may hold broken UTF-8, on which dump would throw by default;
    // the replace handler writes a replacement character instead.
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

void ReplyError(httplib::Response& res, int status, const std::string& type, const std::string& message,
                std::optional<int> code = std::nullopt) {
    json error = {{"message", message}, {"type", type}};
    if (code) error["code"] = *code;
    Reply(res, status, {{"error", error}});
}

std::string DefaultEmail(const std::string& name, const std::string& provider) {
    std::string local;
    for (char c : name) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            local.push_back(c);
        } else if (c >= 'A' && c <= 'Z') {
            local.push_back(static_cast<char>(c - 'A' + 'a'));
        } else if (!local.empty() && local.back() != '.') {
            // A dot is added only after a letter or digit, so the address never starts with one or
            // holds two in a row.
            local.push_back('.');
        }
    }
    while (!local.empty() && local.back() == '.') local.pop_back();
    // A name without any ASCII letter or digit leaves nothing to use.
    if (local.empty()) local = "player";
    return local + "@" + provider + ".test";
}

// Gives each provider's subjects their own shape; the last form is the one facebook gets. IssueFor
// calls this only for a name it does not know yet, so a player keeps the same subject at later
// logins.
std::string NewSubject(const std::string& provider) {
    if (provider == "google") return "g" + Crypto::RandomDigits(20);
    if (provider == "apple") return "001" + Crypto::RandomDigits(3) + "." + Crypto::RandomHex(16) + ".0" + Crypto::RandomDigits(3);
    return Crypto::RandomDigits(16);
}

const char* CredentialField(const std::string& provider) {
    if (provider == "google") return "server_auth_code";
    if (provider == "apple") return "identity_token";
    return "access_token";
}

// Dotted version numbers compared part by part ("1.10" after "1.9"); a part that is not a
// number counts as 0.
int CompareVersions(const std::string& a, const std::string& b) {
    std::stringstream left(a), right(b);
    // Runs until both texts are used up. The shorter one yields empty parts, which count as 0, so
    // "1.2" equals "1.2.0" and comes before "1.2.1".
    while (left.good() || right.good()) {
        std::string l, r;
        if (left.good()) std::getline(left, l, '.');
        if (right.good()) std::getline(right, r, '.');
        long lv = 0, rv = 0;
        try {
            // std::stol takes leading digits, so "3b" counts as 3; text without them, or a number
            // too large for long, throws and leaves the 0 set above.
            lv = l.empty() ? 0 : std::stol(l);
        } catch (const std::exception&) {
        }
        try {
            rv = r.empty() ? 0 : std::stol(r);
        } catch (const std::exception&) {
        }
        if (lv != rv) return lv < rv ? -1 : 1;
    }
    return 0;
}

// Matches the exact lower-case words only; the control route answers 400 on nullopt rather than
// falling back to a default.
std::optional<ProviderSimulator::Outcome> OutcomeNamed(const std::string& text) {
    if (text == "accept") return ProviderSimulator::Outcome::Accept;
    if (text == "refuse") return ProviderSimulator::Outcome::Refuse;
    if (text == "cancel") return ProviderSimulator::Outcome::Cancel;
    if (text == "silent") return ProviderSimulator::Outcome::Silent;
    return std::nullopt;
}

std::optional<ProviderSimulator::CredentialKind> CredentialNamed(const std::string& text) {
    if (text == "valid") return ProviderSimulator::CredentialKind::Valid;
    if (text == "forged") return ProviderSimulator::CredentialKind::Forged;
    if (text == "expired") return ProviderSimulator::CredentialKind::Expired;
    return std::nullopt;
}

bool IsProvider(const std::string& provider) {
    return provider == "facebook" || provider == "google" || provider == "apple";
}

}  // namespace

ProviderSimulator::ProviderSimulator(Database& database, std::function<int64_t()> nowMs)
    : m_Database(database), m_NowMs(std::move(nowMs)) {}

void ProviderSimulator::SetControl(const std::string& provider, Control control) {
    std::lock_guard lock(m_ControlMutex);
    m_Controls[provider] = std::move(control);
}

void ProviderSimulator::SetStoreCurrentVersion(std::string version) {
    std::lock_guard lock(m_ControlMutex);
    m_StoreCurrentVersion = std::move(version);
}

// Returns a copy, so a handler works on one consistent setting without holding the lock. A
// provider that was never configured gets a default-constructed Control.
ProviderSimulator::Control ProviderSimulator::ControlOf(const std::string& provider) const {
    std::lock_guard lock(m_ControlMutex);
    auto it = m_Controls.find(provider);
    return it == m_Controls.end() ? Control{} : it->second;
}

ProviderSimulator::Issued ProviderSimulator::IssueFor(const std::string& provider, const std::string& name,
                                                      const std::string& email, CredentialKind kind) {
    Issued issued;
    issued.Name = name;
    // Time and credential are fixed before the transaction, because Write may run its work again
    // after a conflict; every attempt then stores the same credential that is returned.
    int64_t now = m_NowMs();
    // Kinds of credential look different, so one is never mistaken for another in a log.
    std::string prefix = provider == "google" ? "4/" : provider == "apple" ? "eyJ" : "EAA";
    issued.Credential = prefix + Crypto::RandomHex(32);
    // Finds or creates the player, then records the credential, all in one transaction. A known
    // name keeps its stored subject and email, and the email passed in is ignored. Since a forged
    // credential returns normally from the work, a player created for it is still committed.
    m_Database.Write([&](SqlConnection& db) {
        auto& find = db.Prepare("SELECT subject, email FROM provider_users WHERE provider = ?1 AND name = ?2");
        find.Bind(provider, name);
        if (find.Step()) {
            issued.Subject = find.Text(0);
            issued.Email = find.Text(1);
            find.Reset();
        } else {
            find.Reset();
            issued.Subject = NewSubject(provider);
            issued.Email = email.empty() ? DefaultEmail(name, provider) : email;
            db.Prepare("INSERT INTO provider_users(provider, name, subject, email) VALUES(?1, ?2, ?3, ?4)")
                .Bind(provider, name, issued.Subject, issued.Email)
                .Run();
        }
        // Clears out credentials of all providers that have run out, so the table needs no
        // separate cleanup. The bound matches Verify: one that expires exactly now is both refused
        // there and deleted here.
        db.Prepare("DELETE FROM provider_credentials WHERE expires_ms <= ?1").Bind(now).Run();
        // A forged credential is never recorded, so no login accepts it.
        if (kind == CredentialKind::Forged) return;
        // An expired credential is stored one millisecond in the past. It must be inserted after
        // the cleanup above, which would otherwise delete it at once.
        const int64_t expires = kind == CredentialKind::Expired ? now - 1 : now + CredentialLifetimeMs;
        db.Prepare("INSERT INTO provider_credentials(credential_hash, provider, subject, expires_ms) "
                   "VALUES(?1, ?2, ?3, ?4)")
            .Bind(Crypto::Sha256Hex(issued.Credential), provider, issued.Subject, expires)
            .Run();
    });
    return issued;
}

// Looks the credential up by its hash within the caller's transaction, which lets the caller act
// on the identity in the same snapshot. The provider must match too, so a google credential does
// not pass as a facebook one. Nothing is used up: a credential can be verified repeatedly until it
// expires.
std::optional<ProviderSimulator::Identity> ProviderSimulator::Verify(SqlConnection& db, const std::string& provider,
                                                                     const std::string& credential, int64_t nowMs) {
    if (credential.empty()) return std::nullopt;
    auto& query = db.Prepare(
        "SELECT subject FROM provider_credentials WHERE credential_hash = ?1 AND provider = ?2 AND expires_ms > ?3");
    query.Bind(Crypto::Sha256Hex(credential), provider, nowMs);
    std::optional<Identity> identity;
    if (query.Step()) identity = Identity{provider, query.Text(0)};
    query.Reset();
    return identity;
}

// Must be kept in step with the routes added by Register and RegisterControls; a path that is none
// of them gives empty text.
std::string ProviderSimulator::AllowedMethods(const std::string& path) {
    for (const char* provider : {"facebook", "google", "apple"}) {
        if (path == std::string("/provider/") + provider + "/login") return "POST";
    }
    if (path == "/provider/control" || path == "/provider/store/control") return "POST";
    if (path == "/provider/store/app-update") return "GET, HEAD";
    // cpp-httplib answers HEAD with the GET handler.
    return path == "/provider/facebook/graph/me" ? "GET, HEAD" : "";
}

void ProviderSimulator::Register(httplib::Server& server) {
    for (std::string provider : {"facebook", "google", "apple"}) {
        // The provider is captured by value because the loop variable is gone by the time a
        // request arrives.
        server.Post("/provider/" + provider + "/login", [this, provider](const httplib::Request& req, httplib::Response& res) {
            // With exceptions turned off, bad JSON comes back as a discarded value, tested on the
            // next line. An empty body counts as an empty object and so fails on the missing name
            // instead.
            json body = json::parse(req.body.empty() ? "{}" : req.body, nullptr, false);
            if (body.is_discarded() || !body.is_object()) {
                return ReplyError(res, 400, "InvalidRequest", "The body must be a JSON object");
            }
            auto name = body.find("name");
            if (name == body.end() || !name->is_string() || name->get<std::string>().empty() ||
                name->get<std::string>().size() > MaxNameLength) {
                return ReplyError(res, 400, "InvalidRequest", "\"name\" must be text of 1 to 64 bytes");
            }
            std::string email;
            if (auto e = body.find("email"); e != body.end()) {
                if (!e->is_string() || e->get<std::string>().size() > 254) {
                    return ReplyError(res, 400, "InvalidRequest", "\"email\" must be text");
                }
                email = e->get<std::string>();
            }
            // Read once, so a control request arriving meanwhile cannot mix two settings within
            // one login.
            const Control control = ControlOf(provider);
            std::string who = name->get<std::string>();
            // Only a prompt shown to the player follows what the player was told to do there;
            // a credential asked for a player already signed in at the provider is just issued.
            if (body.value("prompt", false)) {
                switch (control.Prompt) {
                    case Outcome::Refuse:
                        return ReplyError(res, 403, "SignInRefused", "The provider refused the sign-in.");
                    case Outcome::Cancel:
                        // Cancelled and silent sign-ins are ordinary results with status 200, so
                        // the client must look at the body to notice that no credential came.
                        return Reply(res, 200, {{"cancelled", true}});
                    case Outcome::Silent:
                        return Reply(res, 200, {{"silent", true}});
                    case Outcome::Accept:
                        break;
                }
                // The configured name replaces the requested one, as if the player had picked
                // another account in the prompt. An empty name leaves the request's own.
                if (!control.Name.empty()) who = control.Name;
            }
            // The credential kind applies with or without a prompt. The email matters only if this
            // name is new at the provider.
            Issued issued = IssueFor(provider, who, email, control.Credential);
            // The reply has the same form for valid, forged and expired credentials, with the full
            // lifetime in seconds, so the difference shows only when the credential is verified.
            json reply = {
                {CredentialField(provider), issued.Credential},
                {"expires_in", CredentialLifetimeMs / 1000},
                {"id", issued.Subject},
                {"name", issued.Name},
                {"email", issued.Email},
            };
            if (provider == "facebook") reply["token_type"] = "bearer";
            Reply(res, 200, reply);
        });
    }
    RegisterControls(server);

    server.Get("/provider/facebook/graph/me", [this](const httplib::Request& req, httplib::Response& res) {
        std::string token;
        std::string authorization = req.get_header_value("Authorization");
        // A header starting with exactly "Bearer " wins over the access_token parameter, which is
        // then not looked at, even when nothing follows the prefix.
        if (authorization.rfind("Bearer ", 0) == 0) {
            token = authorization.substr(7);
        } else if (req.has_param("access_token")) {
            token = req.get_param_value("access_token");
        }
        if (token.empty()) {
            return ReplyError(res, 400, "OAuthException", "An active access token must be used to query information about the current user.", 2500);
        }
        std::optional<Identity> identity;
        std::string name, email;
        // Verifying and reading the profile in one transaction makes both see the same state.
        m_Database.Read([&](SqlConnection& db) {
            identity = Verify(db, "facebook", token, m_NowMs());
            if (!identity) return;
            auto& query = db.Prepare("SELECT name, email FROM provider_users WHERE provider = 'facebook' AND subject = ?1");
            query.Bind(identity->Subject);
            if (query.Step()) {
                name = query.Text(0);
                email = query.Text(1);
            }
            query.Reset();
        });
        if (!identity) return ReplyError(res, 400, "OAuthException", "Invalid OAuth access token.", 190);

        json reply = {{"id", identity->Subject}};
        std::string fields = req.has_param("fields") ? req.get_param_value("fields") : "name";
        std::stringstream list(fields);
        // The id is sent whatever was asked for. Field names must match exactly and unknown ones
        // are skipped, so "name, email" with a space yields the name alone.
        for (std::string field; std::getline(list, field, ',');) {
            if (field == "name") reply["name"] = name;
            if (field == "email") reply["email"] = email;
        }
        Reply(res, 200, reply);
    });
}

void ProviderSimulator::RegisterControls(httplib::Server& server) {
    server.Post("/provider/control", [this](const httplib::Request& req, httplib::Response& res) {
        json body = json::parse(req.body.empty() ? "{}" : req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) {
            return ReplyError(res, 400, "InvalidRequest", "The body must be a JSON object");
        }
        auto provider = body.find("provider");
        if (provider == body.end() || !provider->is_string() || !IsProvider(provider->get<std::string>())) {
            return ReplyError(res, 400, "InvalidRequest", "\"provider\" must be facebook, google or apple");
        }
        // Starts from the current settings, so fields left out of the request keep their values.
        // Changes go to this copy and are stored only after all checks pass, so a 400 changes
        // nothing.
        Control control = ControlOf(provider->get<std::string>());
        if (auto o = body.find("outcome"); o != body.end()) {
            auto outcome = o->is_string() ? OutcomeNamed(o->get<std::string>()) : std::nullopt;
            if (!outcome) return ReplyError(res, 400, "InvalidRequest", "\"outcome\" must be accept, refuse, cancel or silent");
            control.Prompt = *outcome;
        }
        if (auto n = body.find("name"); n != body.end()) {
            // Unlike at login, empty text is accepted here: it removes the name override.
            if (!n->is_string() || n->get<std::string>().size() > MaxNameLength) {
                return ReplyError(res, 400, "InvalidRequest", "\"name\" must be text of up to 64 bytes");
            }
            control.Name = n->get<std::string>();
        }
        if (auto c = body.find("credential"); c != body.end()) {
            auto kind = c->is_string() ? CredentialNamed(c->get<std::string>()) : std::nullopt;
            if (!kind) return ReplyError(res, 400, "InvalidRequest", "\"credential\" must be valid, forged or expired");
            control.Credential = *kind;
        }
        SetControl(provider->get<std::string>(), control);
        Reply(res, 200, json::object());
    });

    server.Post("/provider/store/control", [this](const httplib::Request& req, httplib::Response& res) {
        json body = json::parse(req.body.empty() ? "{}" : req.body, nullptr, false);
        // The iterator is looked up before the body is known to be an object; the condition below
        // tests that first and reads the value only once it is known to be text.
        auto version = body.is_object() ? body.find("current_version") : body.end();
        if (body.is_discarded() || !body.is_object() || version == body.end() || !version->is_string() ||
            version->get<std::string>().size() > 32) {
            return ReplyError(res, 400, "InvalidRequest", "\"current_version\" must be a version text");
        }
        // Empty text is accepted and means that no store version is set, so the update check
        // reports nothing newer.
        SetStoreCurrentVersion(version->get<std::string>());
        Reply(res, 200, json::object());
    });

    server.Get("/provider/store/app-update", [this](const httplib::Request& req, httplib::Response& res) {
        if (!req.has_param("version")) return ReplyError(res, 400, "InvalidRequest", "\"version\" is missing");
        std::string current;
        {
            std::lock_guard lock(m_ControlMutex);
            current = m_StoreCurrentVersion;
        }
        const std::string installed = req.get_param_value("version");
        // With 1.10 in the store, an installed 1.9 compares as lower and is answered with 2, while
        // 1.10 or 1.11 gets 1. Without a store version the answer is 1 and repeats the installed
        // version.
        const bool newer = !current.empty() && CompareVersions(installed, current) < 0;
        Reply(res, 200, {{"updateAvailability", newer ? 2 : 1}, {"currentVersion", current.empty() ? installed : current}});
    });
}

}  // namespace Kestrune::Server
