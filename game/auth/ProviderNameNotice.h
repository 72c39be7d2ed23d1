#pragma once
#include <optional>
#include <string>

namespace Kestrune::Auth {

// The line a link leaves for the next screen: linking a provider takes the provider's name, and
// the player is told so once ("You now play as Ada, your Facebook name."). Posted by the link,
// taken by the start screen; kept in the session, so a reset forgets it.
class ProviderNameNotice {
public:
    static void Post(const std::string& name, const std::string& provider);
    // The notice, once: a second call gives none.
    static std::optional<std::string> Take();
    static std::string Text(const std::string& name, const std::string& provider);
};

}  // namespace Kestrune::Auth
