#include "game/backend/OrderedRequests.h"

#include <deque>
#include <memory>
#include <utility>

#include "game/session/Session.h"

namespace Kestrune::PlayFab {

namespace {

struct Line {
    std::deque<std::function<void(std::function<void()>)>> Waiting;
    bool Busy = false;
};

Line& TheLine() {
    return Session::Current().Get<Line>();
}

void Pump();

// Lives as long as any copy of the request's `done`: when the last copy goes without having
// been called, the request was dropped.
struct InFlight {
    bool Done = false;
    ~InFlight() {
        if (Done) return;
        TheLine().Busy = false;
        TheLine().Waiting.clear();
    }
};

void Pump() {
    Line& line = TheLine();
    if (line.Busy || line.Waiting.empty()) return;
    auto send = std::move(line.Waiting.front());
    line.Waiting.pop_front();
    line.Busy = true;
    auto flight = std::make_shared<InFlight>();
    send([flight] {
        if (flight->Done) return;
        flight->Done = true;
        TheLine().Busy = false;
        Pump();
    });
}

}  // namespace

void OrderedRequests::Enqueue(std::function<void(std::function<void()> done)> send) {
    TheLine().Waiting.push_back(std::move(send));
    Pump();
}

bool OrderedRequests::Idle() { return !TheLine().Busy && TheLine().Waiting.empty(); }

}  // namespace Kestrune::PlayFab
