/*
 * Answers the game client's named operations through a table of handlers, each of which checks its
 * fields and then does its database work in one transaction. The outer Handle, which takes a
 * Caller, applies the failure limit and points a thread-local at the request's ledger entry; the
 * inner one parses the body, calls the handler and turns exceptions into replies. Work for a
 * player goes through AsPlayerRead, AsPlayerWrite or AsPlayerUpdate, which resolve the ticket
 * first, while Login builds its own write, having no ticket yet. Writes are wrapped by Once, which
 * reads the thread-local, so a handler must start its write on the thread that called it.
 */
#include "server/ClientApi.h"

#include <chrono>

#include "server/ApiError.h"
#include "server/ErrorLog.h"
#include "server/GuestDeviceIds.h"
#include "server/ProviderSimulator.h"
#include "server/RequestLedger.h"
#include "server/economy/EconomyRefusal.h"
#include "server/TimeText.h"
#include "text/DisplayName.h"
#include "text/Utf8.h"

namespace Kestrune::Server {

namespace {

using nlohmann::json;

// Invalid UTF-8 is replaced instead of throwing. With the default strict handler, a bad byte in
// stored text would turn a finished write into an internal error.
std::string Dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// The request being handled on this thread, when it carries an id: its writes claim the id.
thread_local const RequestLedger::Entry* t_Request = nullptr;

// Refusals that a guess of a secret (a device id, a ticket, a provider credential) gets. A missing
// or malformed ticket can never be right, so it is no guess and costs no database look-up.
bool IsFailedCheck(ApiErrorCode code, bool login, const std::string& ticket) {
    // The four provider and account codes count only when a login was refused; the same code from
    // a link does not. NotAuthenticated counts for whichever operation met it, provided the ticket
    // has the right form.
    switch (code) {
        case ApiErrorCode::NotAuthenticated: return SessionTickets::IsWellFormed(ticket);
        case ApiErrorCode::AccountNotFound:
        case ApiErrorCode::InvalidFacebookToken:
        case ApiErrorCode::InvalidGoogleToken:
        case ApiErrorCode::InvalidAppleIdentityToken: return login;
        default: return false;
    }
}

// Per-provider credential checks of the logins and links.
struct ProviderLogin {
    // Login looks identities up under this name, while LinkAccount stores them under the literal
    // its handler passes. The two spellings must stay equal, or a linked account is not found at
    // login.
    const char* Provider;
    const char* CredentialField;
    // IsFailedCheck lists these codes by hand, so a further provider's refusal counts against an
    // address only once it is added there.
    ApiErrorCode Refusal;
    // Put in the middle of "The ... is not valid", so it carries no article and no full stop.
    const char* Description;
};

// The login handlers keep pointers to these three objects and the constructor tells them apart by
// address, so they must stay single objects that live as long as the handlers.
const ProviderLogin Facebook{"facebook", "AccessToken", ApiErrorCode::InvalidFacebookToken, "Facebook access token"};
const ProviderLogin Apple{"apple", "IdentityToken", ApiErrorCode::InvalidAppleIdentityToken, "Apple identity token"};
const ProviderLogin Google{"google", "ServerAuthCode", ApiErrorCode::InvalidGoogleToken,
                           "Google Play Games server authorisation code"};

// Turns the request's credential into the provider's identity for that user. It runs inside the
// caller's transaction, so the check and whatever is stored on its strength belong together. When
// the simulator is not served, the identity stays empty without a look-up and ends in the same
// refusal as a wrong credential.
std::string VerifiedSubject(SqlConnection& db, const ProviderLogin& login, const RequestReader& request,
                            int64_t nowMs, bool simulatorServed) {
    std::string credential = request.RequireText(login.CredentialField);
    auto identity = simulatorServed ? ProviderSimulator::Verify(db, login.Provider, credential, nowMs) : std::nullopt;
    if (!identity) throw ApiError(login.Refusal, std::string("The ") + login.Description + " is not valid");
    return identity->Subject;
}

}  // namespace

// m_Economy is built from m_Players and m_EconomySettings, and m_EconomyScripts from m_Economy, so
// their order of declaration in the class must stay as it is. The settings are passed on from the
// member because the parameter has been moved from. The handlers capture this, so the object must
// stay where it was built, and the database, title and tickets must outlive it.
ClientApi::ClientApi(Database& database, const TitleData& title, const SessionTickets& tickets,
                     std::function<int64_t()> nowMs, bool providerSimulator, EconomySettings economy)
    : m_Database(database),
      m_Title(title),
      m_Tickets(tickets),
      m_Players(title),
      m_EconomySettings(std::move(economy)),
      m_Economy(m_Players, m_EconomySettings),
      m_EconomyScripts(m_Economy),
      m_NowMs(std::move(nowMs)),
      m_ProviderSimulator(providerSimulator) {
    // The id is checked in the callback, which Login calls inside its write and after its own
    // TitleId check.
    m_Handlers["LoginWithAndroidDeviceID"] = [this](const std::string&, const RequestReader& r) {
        return Login(r, "android", [&r](SqlConnection&) {
            auto id = r.OptionalText("AndroidDeviceId");
            if (!id || id->empty()) throw ApiError(ApiErrorCode::InvalidDeviceID, "AndroidDeviceId is required");
            if (id->size() > MaxDeviceIdBytes) {
                throw ApiError(ApiErrorCode::InvalidDeviceID,
                               "AndroidDeviceId must be at most " + std::to_string(MaxDeviceIdBytes) + " bytes long");
            }
            // The identity looked up, and stored for a new account, is what StoredSubject returns
            // and not the id as sent. Changing that form would cut existing guests off from their
            // accounts.
            return GuestDeviceIds::StoredSubject(*id);
        });
    };
    // The handlers capture the pointer by value, because the loop variable is gone by the time
    // they run. The request may be captured by reference, as Login calls the callback before it
    // returns.
    for (const ProviderLogin* provider : {&Facebook, &Apple, &Google}) {
        // Whatever is neither Facebook nor Apple gets the Google name, so a fourth provider in the
        // loop needs its own case here or it would replace Google's handler.
        std::string name = provider == &Facebook ? "LoginWithFacebook"
                           : provider == &Apple  ? "LoginWithApple"
                                                 : "LoginWithGooglePlayGamesServices";
        m_Handlers[name] = [this, provider](const std::string&, const RequestReader& r) {
            return Login(r, provider->Provider, [this, provider, &r](SqlConnection& db) {
                return VerifiedSubject(db, *provider, r, m_NowMs(), m_ProviderSimulator);
            });
        };
    }
    // The field names given to LinkAccount repeat those of the ProviderLogin constants. Both are
    // read from the same request, so they must agree.
    m_Handlers["LinkFacebookAccount"] = [this](const std::string& t, const RequestReader& r) {
        return LinkAccount(t, r, "facebook", "AccessToken");
    };
    m_Handlers["LinkApple"] = [this](const std::string& t, const RequestReader& r) {
        return LinkAccount(t, r, "apple", "IdentityToken");
    };
    m_Handlers["LinkGooglePlayGamesServicesAccount"] = [this](const std::string& t, const RequestReader& r) {
        return LinkAccount(t, r, "google", "ServerAuthCode");
    };
    m_Handlers["GetUserInventory"] = [this](const std::string& t, const RequestReader&) {
        return AsPlayerRead(t, [this](SqlConnection& db, const std::string& player) {
            // Starts as an object so that a player without balances gets {} and not null.
            json balances = json::object();
            for (auto& [code, balance] : m_Players.Balances(db, player)) balances[code] = balance;
            return json{{"Inventory", m_Players.Items(db, player)},
                        {"VirtualCurrency", balances},
                        {"VirtualCurrencyRechargeTimes", json::object()}};
        });
    };
    m_Handlers["AddUserVirtualCurrency"] = [this](const std::string& t, const RequestReader& r) {
        // Asked before the amount or the ticket is looked at, so a title with a closed economy
        // gives the same refusal whatever the request holds.
        RequireClientEconomy("AddUserVirtualCurrency");
        return ChangeCurrency(t, r, +1);
    };
    // Subtracting has no such gate: ChangeCurrency demands a positive amount and the sign is fixed
    // here, so the requested change can only be downwards.
    m_Handlers["SubtractUserVirtualCurrency"] = [this](const std::string& t, const RequestReader& r) {
        return ChangeCurrency(t, r, -1);
    };
    m_Handlers["UpdatePlayerStatistics"] = [this](const std::string& t, const RequestReader& r) {
        RequireClientEconomy("UpdatePlayerStatistics");
        return UpdateStatistics(t, r);
    };
    m_Handlers["UpdateUserData"] = [this](const std::string& t, const RequestReader& r) { return UpdateUserData(t, r); };
    m_Handlers["UpdateUserTitleDisplayName"] = [this](const std::string& t, const RequestReader& r) {
        return UpdateDisplayName(t, r);
    };
    m_Handlers["PurchaseItem"] = [this](const std::string& t, const RequestReader& r) {
        std::string itemId = r.RequireText("ItemId");
        std::string currency = r.RequireText("VirtualCurrency");
        int64_t price = r.RequireInt("Price");
        // Only the sign is checked here, and zero passes; the client's price then goes to Purchase
        // along with the item and currency.
        if (price < 0) throw ApiError(ApiErrorCode::WrongPrice, "Price must not be negative");
        // The locals can be captured by reference because the transaction is over before
        // AsPlayerWrite returns.
        return AsPlayerWrite(t, [&](SqlConnection& db, const std::string& player) {
            json granted = m_Players.Purchase(db, player, itemId, currency, price, m_NowMs());
            return json{{"Items", json::array({granted})}};
        });
    };
    m_Handlers["ConsumeItem"] = [this](const std::string& t, const RequestReader& r) {
        std::string instanceId = r.RequireText("ItemInstanceId");
        int64_t count = r.RequireInt("ConsumeCount");
        return AsPlayerUpdate(t, [&](SqlConnection& db, const std::string& player) {
            int64_t left = m_Players.Consume(db, player, instanceId, count);
            return json{{"ItemInstanceId", instanceId}, {"RemainingUses", left}};
        });
    };
    m_Handlers["ExecuteCloudScript"] = [this](const std::string& t, const RequestReader& r) {
        return ExecuteCloudScript(t, r);
    };
    m_Handlers["AndroidDevicePushNotificationRegistration"] = [this](const std::string& t, const RequestReader& r) {
        auto token = r.OptionalText("DeviceToken");
        if (!token || token->empty()) {
            throw ApiError(ApiErrorCode::InvalidPushNotificationToken, "DeviceToken is required");
        }
        if (token->size() > MaxPushTokenBytes) {
            throw ApiError(ApiErrorCode::InvalidPushNotificationToken,
                           "DeviceToken must be at most " + std::to_string(MaxPushTokenBytes) + " bytes long");
        }
        r.OptionalBool("SendPushNotificationConfirmation", false);
        std::string message = r.OptionalText("ConfirmationMessage").value_or("");
        if (message.size() > MaxConfirmationMessageBytes) {
            throw ApiError(ApiErrorCode::InvalidParams, "ConfirmationMessage must be at most " +
                                                            std::to_string(MaxConfirmationMessageBytes) + " bytes long");
        }
        return AsPlayerUpdate(t, [&](SqlConnection& db, const std::string& player) {
            m_Players.RegisterPush(db, player, *token, message, m_NowMs());
            return json::object();
        });
    };
}

// The limit comes first, so a refused address costs neither a ledger entry nor a database look-up.
// Failures are noted afterwards from the finished reply, which means the request that reaches the
// limit still gets its own answer.
ClientApi::Reply ClientApi::Handle(const std::string& operation, const Caller& caller, const std::string& body) {
    // A search from the end limited to position 0 is a prefix test: "LoginWithApple" gives 0,
    // while a name with the word further in gives npos.
    const bool login = operation.rfind("LoginWith", 0) == 0;
    try {
        if (!m_Failures.Allows(caller.Address, m_NowMs())) {
            throw ApiError(ApiErrorCode::APIClientRequestRateLimitExceeded,
                           "Too many failed sign-ins or ticket checks from this address; try again later");
        }
        auto entry = RequestLedger::For(operation, caller.Ticket, caller.RequestId, body, m_NowMs());
        // The entry lives in this frame and outlasts the inner call, so a plain pointer is enough.
        // It must be cleared afterwards, or a later request on this thread would follow a dangling
        // pointer. Null makes Once leave the work as it is.
        t_Request = entry ? &*entry : nullptr;
        Reply reply = Handle(operation, caller.Ticket, body);
        t_Request = nullptr;
        if (reply.Status != 200) {
            // The inner Handle hands back text only, so the code is read out of the reply again. A
            // body that does not parse gives 0, which is not counted as a failure.
            json error = json::parse(reply.Body, nullptr, false);
            const int code = error.is_object() ? error.value("errorCode", 0) : 0;
            if (IsFailedCheck(static_cast<ApiErrorCode>(code), login, caller.Ticket)) m_Failures.NoteFailure(caller.Address, m_NowMs());
        }
        return reply;
    } catch (const ApiError& error) {
        // The limiter's refusal ends here. ApiErrors raised inside the inner Handle have already
        // become replies and are counted above.
        t_Request = nullptr;
        return {error.HttpStatus(), error.ToReplyJson()};
    }
}

// Checks go from name to ticket to body, so an unknown operation with broken JSON is reported as
// APINotFound. When called directly, without the Caller overload, a request passes no failure
// limit and has no ledger entry.
ClientApi::Reply ClientApi::Handle(const std::string& operation, const std::string& ticket, const std::string& body) {
    try {
        auto handler = m_Handlers.find(operation);
        if (handler == m_Handlers.end()) {
            throw ApiError(ApiErrorCode::APINotFound, "No operation named " + operation);
        }
        // Only an absent ticket is caught here; whether it is valid is decided in AsPlayer, within
        // the handler's transaction.
        if (operation.rfind("LoginWith", 0) != 0 && ticket.empty()) {
            throw ApiError(ApiErrorCode::NotAuthenticated,
                           "This operation needs the session ticket of a login in X-Authorization");
        }
        // An empty body counts as {}. Parsing without exceptions marks bad input as discarded, and
        // valid JSON such as [] or null is stopped by the object check, so handlers can rely on
        // having an object.
        json parsed = body.empty() ? json::object() : json::parse(body, nullptr, false);
        if (parsed.is_discarded()) throw ApiError(ApiErrorCode::InvalidRequest, "The request body is not valid JSON");
        if (!parsed.is_object()) throw ApiError(ApiErrorCode::InvalidRequest, "The request body must be a JSON object");
        RequestReader request(parsed);
        // The handler returns after its transaction has ended, so a 200 is built only for work
        // that is already done.
        json data = handler->second(ticket, request);
        return {200, Dump(json{{"code", 200}, {"status", "OK"}, {"data", data}})};
    } catch (const ApiError& error) {
        return {error.HttpStatus(), error.ToReplyJson()};
    } catch (const std::exception& error) {
        // Storage faults are logged here only; the reply gives nothing away.
        ErrorLog::Server().Write("kestrune-server: " + operation + " failed: " + error.what());
        ApiError internal(ApiErrorCode::InternalServerError, "The server could not complete the request");
        return {internal.HttpStatus(), internal.ToReplyJson()};
    }
}

// Wraps a write so that a request id takes effect once. Claim, change and answer share one
// transaction and are kept or dropped together. The entry and the work are copied or moved into
// the closure, but the result is held by reference and must live until the write has run.
Database::Work ClientApi::Once(Database::Work work, json& result) const {
    if (!t_Request) return work;
    return [entry = *t_Request, work = std::move(work), &result](SqlConnection& db) {
        // A claim that returns a value means the id was already answered, so the work is skipped.
        // If 10 was subtracted from 100 and the client sends the same request again, it gets the
        // stored 90 and the balance does not fall to 80.
        if (auto first = RequestLedger::Claim(db, entry)) {
            result = std::move(*first);
            return;
        }
        work(db);
        // Must follow the work, which fills the result that is stored for later repeats.
        RequestLedger::Answer(db, entry, result);
    };
}

// The returned closure refers to the caller's work and result, so it has to be run before the
// calling method returns, as the three methods below do.
Database::Work ClientApi::AsPlayer(const std::string& ticket, const PlayerWork& work, json& result) {
    // The ticket is looked up inside the same transaction, so an account deleted meanwhile is
    // refused; its form and hash are checked before, as they need no database.
    return [this, key = SessionTickets::StoredKey(ticket), &work, &result](SqlConnection& db) {
        std::string player = m_Tickets.PlayerOf(db, key, m_NowMs());
        result = work(db, player);
    };
}

// Reads bypass Once: they change nothing, and a repeated read should show the current state.
json ClientApi::AsPlayerRead(const std::string& ticket, const PlayerWork& work) {
    json result;
    m_Database.Read(AsPlayer(ticket, work, result));
    return result;
}

// Once stands outside AsPlayer, so a repeat is answered from the ledger before the ticket is
// looked up.
json ClientApi::AsPlayerWrite(const std::string& ticket, const PlayerWork& work) {
    json result;
    m_Database.Write(Once(AsPlayer(ticket, work, result), result));
    return result;
}

// Work that reads a value and then decides in C++ whether to write does not belong here; it needs
// AsPlayerWrite.
json ClientApi::AsPlayerUpdate(const std::string& ticket, const PlayerWork& work) {
    json result;
    m_Database.WriteStatementChecked(Once(AsPlayer(ticket, work, result), result));
    return result;
}

json ClientApi::Login(const RequestReader& request, const std::string& provider,
                      const std::function<std::string(SqlConnection&)>& subject) {
    // A request without a TitleId is accepted; only one that names another title is refused.
    if (auto titleId = request.OptionalText("TitleId"); titleId && *titleId != m_Title.TitleId()) {
        throw ApiError(ApiErrorCode::InvalidTitleId, "This server serves title " + m_Title.TitleId());
    }
    bool create = request.OptionalBool("CreateAccount", false);
    bool wantsInfo = request.WantsAccountInfo();
    json result;
    // Finding or creating the account and issuing its ticket form one write, so a failure on the
    // way does not leave a new account behind without a login.
    m_Database.Write(Once([&](SqlConnection& db) {
        int64_t now = m_NowMs();
        std::string identity = subject(db);
        auto player = m_Players.FindByIdentity(db, provider, identity);
        bool newlyCreated = false;
        if (!player) {
            // Thrown before anything is created. IsFailedCheck counts this refusal, so trying many
            // device ids from one address runs into the limit.
            if (!create) throw ApiError(ApiErrorCode::AccountNotFound, "No account is linked to this identity");
            player = m_Players.Create(db, provider, identity, now);
            newlyCreated = true;
        }
        // Records this login and returns the one before it, which is what LastLoginTime reports
        // below.
        auto previousLogin = m_Players.TouchLogin(db, *player, now);
        // Each login that gets this far also clears out expired tickets and ledger entries, within
        // the same write.
        m_Tickets.PurgeExpired(db, now);
        RequestLedger::PurgeExpired(db, now);
        // This assignment replaces the whole result, so the optional fields have to be added after
        // it.
        result = {
            {"PlayFabId", *player},
            {"SessionTicket", m_Tickets.Issue(db, *player, now)},
            {"NewlyCreated", newlyCreated},
            {"SettingsForUser", {{"NeedsAttribution", false}, {"GatherDeviceInfo", true}, {"GatherFocusInfo", true}}},
        };
        if (previousLogin) result["LastLoginTime"] = TimeText::Iso8601(*previousLogin);
        // Read in the same transaction, so it also finds an account created a moment ago.
        if (wantsInfo) result["InfoResultPayload"] = {{"AccountInfo", m_Players.AccountInfo(db, *player)}};
    }, result));
    return result;
}

json ClientApi::LinkAccount(const std::string& ticket, const RequestReader& request, const std::string& provider,
                            const char* credentialField) {
    // Any name other than the first two selects Google, so a new provider needs its own case.
    const ProviderLogin& login = provider == "facebook" ? Facebook : provider == "apple" ? Apple : Google;
    // Refuses a request without the credential before a transaction is opened; VerifiedSubject
    // reads the field again inside it.
    request.RequireText(credentialField);
    bool force = request.OptionalBool("ForceLink", false);
    return AsPlayerWrite(ticket, [&](SqlConnection& db, const std::string& player) {
        // AsPlayer has resolved the ticket by now, so a credential is never checked for a caller
        // who is not signed in.
        std::string subject = VerifiedSubject(db, login, request, m_NowMs(), m_ProviderSimulator);
        m_Players.Link(db, player, provider, subject, force);
        return json::object();
    });
}

json ClientApi::ChangeCurrency(const std::string& ticket, const RequestReader& request, int sign) {
    std::string code = request.RequireText("VirtualCurrency");
    int64_t amount = request.RequireInt("Amount");
    // The sign alone must decide the direction: an Amount of -5 with sign -1 would add 5. As the
    // amount is at least 1, its negation always fits in 64 bits.
    if (amount <= 0) throw ApiError(ApiErrorCode::NonPositiveValue, "Amount must be greater than 0");
    return AsPlayerUpdate(ticket, [&](SqlConnection& db, const std::string& player) {
        int64_t balance = m_Players.ChangeBalance(db, player, code, sign * amount);
        // BalanceChange carries the sign, so subtracting 30 reports -30 next to the balance that
        // ChangeBalance returned.
        return json{{"PlayFabId", player}, {"VirtualCurrency", code}, {"BalanceChange", sign * amount}, {"Balance", balance}};
    });
}

// The whole list is checked before the write starts, so one bad entry refuses the request and no
// statistic changes. Repeated names are passed on in the order they were sent.
json ClientApi::UpdateStatistics(const std::string& ticket, const RequestReader& request) {
    auto list = request.Body().find("Statistics");
    if (list == request.Body().end() || !list->is_array() || list->empty()) {
        throw ApiError(ApiErrorCode::InvalidParams, "Statistics must be a non-empty list");
    }
    if (list->size() > MaxStatisticsPerRequest) {
        throw ApiError(ApiErrorCode::InvalidParams, "Statistics may hold at most " +
                                                        std::to_string(MaxStatisticsPerRequest) + " entries, not " +
                                                        std::to_string(list->size()));
    }
    std::vector<std::pair<std::string, int64_t>> values;
    for (const json& entry : *list) {
        if (!entry.is_object()) throw ApiError(ApiErrorCode::InvalidParams, "Each statistic must be an object");
        RequestReader statistic(entry);
        std::string name = statistic.RequireText("StatisticName");
        // Counts bytes, so a name in a non-Latin script reaches the limit with fewer characters.
        if (name.size() > 128) throw ApiError(ApiErrorCode::InvalidParams, "StatisticName is too long");
        values.emplace_back(name, statistic.RequireInt("Value"));
    }
    return AsPlayerUpdate(ticket, [&](SqlConnection& db, const std::string& player) {
        m_Players.UpdateStatistics(db, player, values);
        return json::object();
    });
}

// Gathers both parts of the request into one list in which a value means set and nullopt means
// remove. Data comes first, so a key named in both parts appears twice, the removal last, and
// counts as two entries towards the limit.
json ClientApi::UpdateUserData(const std::string& ticket, const RequestReader& request) {
    std::vector<std::pair<std::string, std::optional<std::string>>> changes;
    const json& body = request.Body();
    // A null Data or KeysToRemove is treated as if it were absent.
    if (auto data = body.find("Data"); data != body.end() && !data->is_null()) {
        if (!data->is_object()) throw ApiError(ApiErrorCode::InvalidParams, "Data must be an object");
        for (auto& [key, value] : data->items()) {
            if (key.empty()) throw ApiError(ApiErrorCode::InvalidParams, "Data keys must not be empty");
            if (value.is_string()) {
                changes.emplace_back(key, value.get<std::string>());
            } else if (value.is_null()) {
                changes.emplace_back(key, std::nullopt);
            } else {
                throw ApiError(ApiErrorCode::InvalidParams, "Data values must be text");
            }
        }
    }
    if (auto remove = body.find("KeysToRemove"); remove != body.end() && !remove->is_null()) {
        if (!remove->is_array()) throw ApiError(ApiErrorCode::InvalidParams, "KeysToRemove must be a list");
        for (const json& key : *remove) {
            if (!key.is_string()) throw ApiError(ApiErrorCode::InvalidParams, "KeysToRemove must hold text");
            changes.emplace_back(key.get<std::string>(), std::nullopt);
        }
    }
    // An empty Data object without removals ends here too, so a request cannot change the
    // Permission alone.
    if (changes.empty()) throw ApiError(ApiErrorCode::InvalidParams, "Data or KeysToRemove is required");
    // The limit is on the sum: 6 values and 4 removals pass, 6 and 5 do not.
    if (changes.size() > MaxUserDataEntries) {
        throw ApiError(ApiErrorCode::InvalidParams, "Data and KeysToRemove may hold at most " +
                                                        std::to_string(MaxUserDataEntries) + " keys together, not " +
                                                        std::to_string(changes.size()));
    }
    for (const auto& [key, value] : changes) {
        if (key.size() > MaxUserDataKeyBytes) {
            throw ApiError(ApiErrorCode::InvalidParams, "Data keys must be at most " +
                                                            std::to_string(MaxUserDataKeyBytes) + " bytes long");
        }
        // Removals have no value to measure, hence the test before the size.
        if (value && value->size() > MaxUserDataValueBytes) {
            throw ApiError(ApiErrorCode::InvalidParams, "The value of " + key + " must be at most " +
                                                            std::to_string(MaxUserDataValueBytes) + " bytes long");
        }
    }
    // The spelling must match exactly. Leaving the field out means Private, so a client that wants
    // Public has to say so with each update.
    std::string permission = request.OptionalText("Permission").value_or("Private");
    if (permission != "Private" && permission != "Public") {
        throw ApiError(ApiErrorCode::InvalidParams, "Permission must be Private or Public");
    }
    return AsPlayerUpdate(ticket, [&](SqlConnection& db, const std::string& player) {
        int64_t version = m_Players.UpdateUserData(db, player, changes, permission, m_NowMs());
        return json{{"DataVersion", version}};
    });
}

json ClientApi::UpdateDisplayName(const std::string& ticket, const RequestReader& request) {
    std::string name = request.RequireText("DisplayName");
    // The limit is in characters, not bytes: thirty two-byte letters take 60 bytes and are still
    // within it.
    size_t length = Unicode::Utf8::Count(name);
    if (length > MaxDisplayNameLength) {
        throw ApiError(ApiErrorCode::InvalidParams, "DisplayName must be 1 to " +
                                                        std::to_string(MaxDisplayNameLength) + " characters long");
    }
    // The text returned completes a sentence that starts with the field's name.
    if (auto problem = Unicode::DisplayName::Problem(name))
        throw ApiError(ApiErrorCode::InvalidParams, "DisplayName " + *problem);
    return AsPlayerUpdate(ticket, [&](SqlConnection& db, const std::string& player) {
        m_Players.SetDisplayName(db, player, name);
        return json{{"DisplayName", name}};
    });
}

// Uses the caller's transaction, so items, balances, statistics and data come from the same read.
// The outer Inventory holds both the item list, under the same name, and the currencies.
json ClientApi::LoadInitialData(SqlConnection& db, const std::string& playerId) {
    json balances = json::object();
    for (auto& [code, balance] : m_Players.Balances(db, playerId)) balances[code] = balance;
    return {
        {"Inventory", {{"Inventory", m_Players.Items(db, playerId)}, {"VirtualCurrency", balances}}},
        {"Statistics", m_Players.Statistics(db, playerId)},
        {"Catalog", m_Title.CatalogJson()},
        {"Data", m_Players.UserData(db, playerId)},
    };
}

// Returns when client changes are allowed and throws otherwise, so callers put it first. The 403
// is passed explicitly along with the code.
void ClientApi::RequireClientEconomy(const char* operation) const {
    if (m_EconomySettings.AllowClientEconomy) return;
    throw ApiError(403, ApiErrorCode::APIClientRequestsNotAllowed,
                   std::string(operation) + " is not allowed from a client of this title: the server settles money "
                                            "and statistics itself");
}

json ClientApi::RunEconomyScript(const std::string& ticket, const std::string& function, const json& parameter,
                                 json& reply) {
    // Like the hosted service, a refusal is the script's error inside a successful call, so the
    // transport reports nothing: the game reads it and acts on its name.
    try {
        // Runs before a transaction is opened, so parameters it refuses cost no database work.
        EconomyScripts::Check(function, parameter);
        // The right side is evaluated first, so a refusal leaves no FunctionResult in the reply. A
        // refusal thrown by Run also skips the ledger's Answer. Other errors, such as an expired
        // ticket, are not caught here and become ordinary error replies.
        reply["FunctionResult"] = AsPlayerWrite(ticket, [&](SqlConnection& db, const std::string& player) {
            return m_EconomyScripts.Run(db, player, function, parameter, m_NowMs());
        });
    } catch (const EconomyRefusal& refusal) {
        reply["Error"] = {{"Error", refusal.Name()}, {"Message", refusal.what()}, {"StackTrace", ""}};
    }
    return reply;
}

// Chooses between the two built-in functions, the economy's functions and an unknown name. Just
// the FunctionResult of a write is kept in the ledger; the reply around it is built anew, so a
// repeat carries the first result with its own execution time.
json ClientApi::ExecuteCloudScript(const std::string& ticket, const RequestReader& request) {
    std::string function = request.RequireText("FunctionName");
    auto started = std::chrono::steady_clock::now();
    json reply = {{"FunctionName", function}, {"Revision", 1}, {"Logs", json::array()},
                  {"APIRequestsIssued", 0}, {"HttpRequestsIssued", 0}};
    if (function == "loadInitialData") {
        reply["FunctionResult"] = AsPlayerRead(ticket, [this](SqlConnection& db, const std::string& player) {
            return LoadInitialData(db, player);
        });
    } else if (function == "deleteAccount") {
        reply["FunctionResult"] = AsPlayerWrite(ticket, [this](SqlConnection& db, const std::string& player) {
            m_Players.Delete(db, player);
            return json{{"Deleted", true}, {"PlayFabId", player}};
        });
    } else if (EconomyScripts::Has(function)) {
        // A missing FunctionParameter is passed on as null, for Check to judge.
        RunEconomyScript(ticket, function, request.Body().value("FunctionParameter", json()), reply);
    } else {
        // Like the hosted service: the call itself succeeds and carries the script error.
        AsPlayerRead(ticket, [](SqlConnection&, const std::string&) { return json(); });
        reply["Error"] = {{"Error", "CloudScriptNotFound"},
                          {"Message", "No function named " + function + " was found to execute"},
                          {"StackTrace", ""}};
    }
    // Measured on the steady clock, so a change of the system time cannot make it negative.
    reply["ExecutionTimeSeconds"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return reply;
}

}  // namespace Kestrune::Server
