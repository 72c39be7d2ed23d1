#include "game/services/FirebaseInit.h"

#include <atomic>
#include <exception>
#include <memory>

#include "engine/async/AsyncService.h"
#include "game/services/Logger.h"
#include "game/session/Session.h"
#include "platform/AnalyticsSink.h"
#include "platform/FirebaseApp.h"
#include "platform/PushService.h"

namespace Kestrune {
namespace {
// Each visit of the splash screen starts Firebase again; keep one (empty) message handler. The
// push service's own: set on its worker thread, where no session is reached.
std::atomic<int> s_MessageHandler{0};

// The session's push token; it arrives through the main thread's queue.
struct PushToken {
    std::string Text;
};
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

std::string FirebaseInit::Token() { return Session::Current().Get<PushToken>().Text; }

void FirebaseInit::SetToken(std::string token) { Session::Current().Get<PushToken>().Text = std::move(token); }

}  // namespace Kestrune
