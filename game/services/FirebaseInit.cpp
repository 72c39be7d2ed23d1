#include "game/services/FirebaseInit.h"

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>

#include "engine/async/AsyncService.h"
#include "game/services/Logger.h"
#include "platform/AnalyticsSink.h"
#include "platform/FirebaseApp.h"
#include "platform/PushService.h"

namespace Kestrune {
namespace {
std::mutex s_TokenMutex;
std::string s_Token;
// Each visit of the splash screen starts Firebase again; keep one (empty) message handler.
std::atomic<int> s_MessageHandler{0};
}  // namespace

void FirebaseInit::Init() {
    try {
        // Taken here on the main thread: the worker hands the token back through it.
        std::shared_ptr<Engine::MainThreadQueue> mainThread = Engine::AsyncService::Get().Queue();
        Platform::FirebaseApp::CheckAndFixDependenciesAsync([mainThread](Platform::DependencyStatus status) {
            // On the worker thread: only analytics and messaging are called from here.
            if (status != Platform::DependencyStatus::Available) return;
            Platform::AnalyticsSink::SetCollectionEnabled(true);
            Platform::AnalyticsSink::LogEvent(Platform::AnalyticsSink::PredefinedLoginEvent);
            const int handler = Platform::PushService::SubscribeMessageReceived([](const Platform::PushMessage&) {});
            if (int previous = s_MessageHandler.exchange(handler)) Platform::PushService::UnsubscribeMessageReceived(previous);
            Platform::PushService::GetTokenAsync([mainThread](std::string token) {
                mainThread->Post([token = std::move(token)]() mutable { SetToken(std::move(token)); });
            });
        });
    } catch (const std::exception& e) {
        Logger::LogException(Exception::From(e, "Kestrune.FirebaseInit", "FirebaseInit::Init"));
    }
}

std::string FirebaseInit::Token() {
    std::lock_guard lock(s_TokenMutex);
    return s_Token;
}

void FirebaseInit::SetToken(std::string token) {
    std::lock_guard lock(s_TokenMutex);
    s_Token = std::move(token);
}

void FirebaseInit::ClearTokenForTesting() { SetToken({}); }

}  // namespace Kestrune
