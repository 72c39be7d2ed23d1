/*
 * Hands out a per-install push token and passes incoming messages to subscribed handlers. Tokens
 * go through InstallFile, with a process-held token as the fallback when the file cannot keep one.
 * Handlers and token state have separate mutexes, so slow file work does not hold up subscriptions
 * or delivery.
 */
#include "platform/PushService.h"

#include <chrono>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/DeviceInfo.h"
#include "platform/FirebaseApp.h"
#include "platform/InstallFile.h"

namespace Kestrune::Platform {
namespace {
constexpr const char* FileName = "push_token";
// Exactly 64 characters, matching the 0 to 63 range that NewToken draws from; a shorter table
// would be read past its end.
constexpr const char* UrlSafe = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::mutex s_HandlersMutex;
std::vector<std::pair<int, PushService::MessageHandler>> s_Handlers;
// Ids only count up, so a removed handler's id is not given to the next one.
int s_NextId = 1;

std::mutex s_TokenMutex;
std::string s_ProcessToken;  // only when the data folder cannot hold one
std::string s_LastError;

// Accepts what NewToken makes: 22 + 7 + 134 = 163 characters, within 32 to 4096 and from the
// allowed set.
bool IsValidToken(const std::string& token) {
    if (token.size() < 32 || token.size() > 4096) return false;
    for (char c : token) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
                        c == '_' || c == ':';
        if (!ok) return false;
    }
    return true;
}

// The shape of a cloud-messaging token: an instance id, a colon, a long registration part.
std::string NewToken() {
    std::random_device rd;
    std::uniform_int_distribution<int> pick(0, 63);
    std::string token;
    for (int i = 0; i < 22; ++i) token.push_back(UrlSafe[pick(rd)]);
    token += ":APA91b";
    for (int i = 0; i < 134; ++i) token.push_back(UrlSafe[pick(rd)]);
    return token;
}

}  // namespace

int PushService::SubscribeMessageReceived(MessageHandler handler) {
    std::lock_guard lock(s_HandlersMutex);
    const int id = s_NextId++;
    s_Handlers.emplace_back(id, std::move(handler));
    return id;
}

void PushService::UnsubscribeMessageReceived(int id) {
    std::lock_guard lock(s_HandlersMutex);
    std::erase_if(s_Handlers, [id](const auto& h) { return h.first == id; });
}

void PushService::DeliverMessage(const PushMessage& message) {
    // Handlers are copied and called without the lock, because one that subscribes or unsubscribes
    // would otherwise lock the same mutex twice. A handler removed during delivery can still get
    // this message.
    std::vector<MessageHandler> handlers;
    {
        std::lock_guard lock(s_HandlersMutex);
        for (const auto& h : s_Handlers) handlers.push_back(h.second);
    }
    for (const auto& h : handlers) h(message);
}

void PushService::GetTokenAsync(std::function<void(std::string)> onToken) {
    // GetToken runs inside the task, so its file access stays off the caller's thread.
    FirebaseApp::RunInBackground([onToken = std::move(onToken)] { onToken(GetToken()); });
}

std::filesystem::path PushService::FilePath() { return DeviceInfo::DataDir() / FileName; }

std::string PushService::GetToken() {
    // Covers the whole read-or-create step, so threads of this process cannot create tokens side
    // by side.
    std::lock_guard lock(s_TokenMutex);
    const auto path = FilePath();
    const InstallFile::Result kept = InstallFile::ReadOrCreate(path, "push token", IsValidToken, NewToken);
    // A later call without trouble leaves the earlier message in place.
    if (!kept.Error.empty()) s_LastError = kept.Error;
    if (!kept.Value.empty()) return kept.Value;
    // Made once and then reused, though each call tries the file again first.
    if (s_ProcessToken.empty()) s_ProcessToken = NewToken();
    return s_ProcessToken;
}

std::string PushService::LastError() {
    std::lock_guard lock(s_TokenMutex);
    return s_LastError;
}

}  // namespace Kestrune::Platform
