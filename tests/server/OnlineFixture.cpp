/*
 * Restarts the base fixture's server with online play switched on, and gives the match tests their
 * end condition and a statistic lookup.
 */
#include "OnlineFixture.h"

namespace Kestrune::Server::Tests {

void OnlineFixture::SetUp() {
    BackendFixture::SetUp();
    // A skip in the base SetUp leaves only that function, so it must be checked here.
    if (IsSkipped()) return;
    StartOnline(0.002);
}

void OnlineFixture::StartOnline(double timeScale) {
    RestartServer([timeScale](ServerOptions& options) {
        options.Online.Enabled = true;
        options.Online.TimeScale = timeScale;
    });
}

// Also true for an empty table.
bool OnlineFixture::AllEnded() const {
    for (const auto& c : const_cast<OnlineTable&>(Table).Clients())
        if (!c->Seat.End()) return false;
    return true;
}

int64_t OnlineFixture::Statistic(const std::string& ticket, const std::string& name) {
    const nlohmann::json data = LoadInitialData(ticket);
    for (const auto& s : data["Statistics"])
        if (s["StatisticName"] == name) return s["Value"].get<int64_t>();
    return 0;
}

}  // namespace Kestrune::Server::Tests
