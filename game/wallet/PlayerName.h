#pragma once
#include <optional>
#include <string>

namespace Kestrune {

// What a player name may hold, as the backend's display names: letters of any script,
// right-to-left ones included, but no control characters, line breaks or characters that change
// the direction of the text around them (embeddings, overrides, isolates and the invisible
// direction marks), which let one name pass for another or scramble the names beside it.
class PlayerName {
public:
    // Why the name is refused ("holds a text-direction control (U+202E) at character 1"), or
    // nothing when it may be used. Empty names and invalid UTF-8 are refused too.
    static std::optional<std::string> Problem(const std::string& name);
};

}  // namespace Kestrune
