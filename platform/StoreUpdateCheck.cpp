/*
 * Reports whether an app update is available, either from a build setting or by asking the
 * provider endpoint. Both routes answer through the callback, and a reply that cannot be used
 * still produces one, with the info left at its defaults.
 */
#include "platform/StoreUpdateCheck.h"

#include <nlohmann/json.hpp>

#include "BuildSettings.h"
#include "engine/async/AsyncService.h"
#include "platform/ProviderEndpoint.h"

namespace Kestrune::Platform {
namespace {
int s_Requests = 0;
}

std::string StoreUpdateCheck::InstalledVersion() { return BuildSettings::Version; }

int StoreUpdateCheck::RequestCount() { return s_Requests; }

void StoreUpdateCheck::GetAppUpdateInfo(std::function<void(const AppUpdateInfo&)> onInfo) {
    // Counted before the route is chosen, so answers from the build setting are included.
    ++s_Requests;
    // The build setting wins and no request is sent; the answer is posted to the queue rather than
    // given inside this call.
    if (BuildSettings::UpdateAvailable) {
        Engine::AsyncService::Get().Queue()->Post(
            [onInfo] { onInfo({true, UpdateAvailability::UpdateAvailable}); });
        return;
    }
    ProviderEndpoint::Get("/provider/store/app-update?version=" + InstalledVersion(), {},
                          [onInfo](const Engine::HttpResult& reply) {
                              AppUpdateInfo info;
                              // Failed replies become null JSON and unreadable ones a discarded
                              // value; neither is an object, so both skip the block below.
                              auto json = reply.Ok && reply.Status == 200
                                              ? nlohmann::json::parse(reply.Body, nullptr, false)
                                              : nlohmann::json();
                              if (json.is_object() && json.contains("updateAvailability") &&
                                  json["updateAvailability"].is_number_integer()) {
                                  const int value = json["updateAvailability"].get<int>();
                                  // Checked before the cast so that only 0 to 3 become an
                                  // availability: a 2 is passed on as a success, while a 7 leaves
                                  // info untouched.
                                  if (value >= 0 && value <= 3) {
                                      info.Succeeded = true;
                                      info.Availability = static_cast<UpdateAvailability>(value);
                                  }
                              }
                              onInfo(info);
                          });
}

}  // namespace Kestrune::Platform
