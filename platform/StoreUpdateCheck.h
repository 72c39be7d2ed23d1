#pragma once
#include <functional>
#include <string>

namespace Kestrune::Platform {

// The store's answer about a newer version of the installed app.
enum class UpdateAvailability { Unknown = 0, UpdateNotAvailable = 1, UpdateAvailable = 2, DeveloperTriggeredUpdateInProgress = 3 };

struct AppUpdateInfo {
    bool Succeeded = false;
    UpdateAvailability Availability = UpdateAvailability::Unknown;
};

// The store's in-app update service stand-in. A build made with KESTRUNE_UPDATE_AVAILABLE
// always has an update; otherwise the local backend's store simulator names the current
// version. Main thread; the answer comes in a later frame.
class StoreUpdateCheck {
public:
    static void GetAppUpdateInfo(std::function<void(const AppUpdateInfo&)> onInfo);
    // The version of this build, as the store knows it.
    static std::string InstalledVersion();
    static int RequestCount();
};

}  // namespace Kestrune::Platform
