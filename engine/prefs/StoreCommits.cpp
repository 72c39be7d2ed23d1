/*
 * Holds one process-wide callback and runs it on each reported commit; a new listener replaces the
 * last, and none is fine.
 */
#include "engine/prefs/StoreCommits.h"

namespace Kestrune::Engine {
namespace {
std::function<void()>& Listener() {
    static std::function<void()> listener;
    return listener;
}
}  // namespace

void StoreCommits::SetListener(std::function<void()> listener) { Listener() = std::move(listener); }

void StoreCommits::Committed() {
    if (auto& listener = Listener()) listener();
}

}  // namespace Kestrune::Engine
