#pragma once
#include <string>

namespace Kestrune::Platform {

// The push-notification service's stand-in: initialised with the game's application id, and
// told which player this device belongs to (an external user id). The backend keeps the push
// registration itself. Main thread only.
class PushNotifications {
public:
    static void Initialize(const std::string& appId);
    static bool IsInitialized();
    static const std::string& AppId();

    static void Login(const std::string& externalUserId);
    // The player the device is logged in as; empty before any login.
    static const std::string& ExternalUserId();
    static int LoginCount();

    static void Reset();
};

}  // namespace Kestrune::Platform
