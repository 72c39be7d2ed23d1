/*
 * Keeps the application id, the logged-in user and a login count in one static record that Reset
 * replaces with a blank one.
 */
#include "platform/PushNotifications.h"

namespace Kestrune::Platform {
namespace {
struct State {
    std::string appId;
    std::string externalUserId;
    int logins = 0;
};
State& S() {
    static State state;
    return state;
}
}  // namespace

void PushNotifications::Initialize(const std::string& appId) { S().appId = appId; }

// Initialisation is judged by the id alone, so an empty id counts as not initialised.
bool PushNotifications::IsInitialized() { return !S().appId.empty(); }

const std::string& PushNotifications::AppId() { return S().appId; }

void PushNotifications::Login(const std::string& externalUserId) {
    S().externalUserId = externalUserId;
    // Repeated logins of the same user count too.
    ++S().logins;
}

const std::string& PushNotifications::ExternalUserId() { return S().externalUserId; }

int PushNotifications::LoginCount() { return S().logins; }

void PushNotifications::Reset() { S() = State{}; }

}  // namespace Kestrune::Platform
