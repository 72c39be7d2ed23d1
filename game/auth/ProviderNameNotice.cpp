/*
 * Keeps at most one line of text in the session until a screen takes it; a second Post replaces a
 * line not yet taken.
 */
#include "game/auth/ProviderNameNotice.h"

#include "game/session/Session.h"

namespace Kestrune::Auth {

namespace {
struct Pending {
    std::optional<std::string> Line;
};
}  // namespace

void ProviderNameNotice::Post(const std::string& name, const std::string& provider) {
    Session::Current().Get<Pending>().Line = Text(name, provider);
}

std::optional<std::string> ProviderNameNotice::Take() {
    auto& pending = Session::Current().Get<Pending>();
    auto line = std::move(pending.Line);
    // A moved-from optional still holds a value, so without this a second call would return a
    // leftover string.
    pending.Line.reset();
    return line;
}

std::string ProviderNameNotice::Text(const std::string& name, const std::string& provider) {
    return "You now play as " + name + ", your " + provider + " name.";
}

}  // namespace Kestrune::Auth
