#pragma once
#include <functional>

namespace Kestrune::PlayFab {

// Sends changes one at a time, in the order they were made: the wallet's credits, debits and
// statistics are relative or whole-state changes, and the backend's threads would otherwise take
// them in any order (a spend before the credit that covers it is refused there; an older
// statistics snapshot could land last). Main thread only.
class OrderedRequests {
public:
    // `send` posts one request and calls the `done` it is given exactly once when the answer
    // has been handled. When the request is dropped unanswered (the HTTP client went away with
    // it) the line is cleared: what was still waiting belongs to the client that went away.
    static void Enqueue(std::function<void(std::function<void()> done)> send);
    static bool Idle();
};

}  // namespace Kestrune::PlayFab
