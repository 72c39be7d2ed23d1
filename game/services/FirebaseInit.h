#pragma once
#include <string>

#include "game/services/Singleton.h"

namespace Kestrune {

// Starts Firebase (analytics and cloud messaging) and keeps the device's push token.
class FirebaseInit : public Singleton<FirebaseInit> {
public:
    // Runs the dependency check; when the services are available, analytics collection is
    // switched on, the login event logged and the push token asked for. Main thread; the splash
    // screen calls it on each visit.
    void Init();

    // The cloud-messaging registration token; empty until it has arrived. Main thread.
    static std::string Token();
    // Tests: the token has not arrived yet.
    static void ClearTokenForTesting() { SetToken({}); }

private:
    static void SetToken(std::string token);
};

}  // namespace Kestrune
