#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace Kestrune::Platform {

// A push message as cloud messaging hands it over.
struct PushMessage {
    std::string From;
    std::map<std::string, std::string> Data;
};

// Cloud messaging stand-in. The registration token is made once per install and kept in
// "push_token" of the data folder; replies come on Firebase's worker thread.
class PushService {
public:
    using MessageHandler = std::function<void(const PushMessage&)>;

    // Any thread. Returns an id for UnsubscribeMessageReceived.
    static int SubscribeMessageReceived(MessageHandler handler);
    static void UnsubscribeMessageReceived(int id);
    // What the service does when a message arrives: every handler gets it, on the calling thread.
    static void DeliverMessage(const PushMessage& message);

    // Asks for this install's token; `onToken` gets it on the worker thread.
    static void GetTokenAsync(std::function<void(std::string)> onToken);
    // The token, made on first use. When the data folder cannot keep one, the process keeps its
    // own for as long as it runs (tokens may change; a later run then registers a new one).
    static std::string GetToken();
    static std::filesystem::path FilePath();

    // "push_token" that held no token is moved aside to "push_token.corrupt-<time>"; this tells
    // what happened the last time (empty when nothing did).
    static std::string LastError();
};

}  // namespace Kestrune::Platform
