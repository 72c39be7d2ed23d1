#pragma once
#include <string>
#include <vector>

#include "BackendFixture.h"
#include "OnlineTable.h"

namespace Kestrune::Server::Tests {

// The real backend with its online port, on a time scale that plays a match in moments, and
// the clients of the test at that port.
class OnlineFixture : public BackendFixture {
protected:
    void SetUp() override;
    void StartOnline(double timeScale);

    std::string OnlineUrl() const { return m_Server->OnlineUrl(); }
    OnlineClient& Connect(const Session& session, int protocol = 1) { return Table.Add(OnlineUrl(), session.Ticket, protocol); }
    // Everyone's seat has the match's end.
    bool AllEnded() const;
    int64_t Statistic(const std::string& ticket, const std::string& name);

    OnlineTable Table;
};

}  // namespace Kestrune::Server::Tests
