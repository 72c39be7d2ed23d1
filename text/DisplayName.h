#pragma once
#include <optional>
#include <string>

namespace Kestrune::Unicode {

// What a display name may hold, in the game and on the backend alike: letters of any script,
// right-to-left ones included, but no control characters, line breaks or characters that change
// the direction of the text around them (embeddings, overrides and isolates, and the invisible
// direction marks too): those let one name pass for another, or scramble the names shown beside it.
class DisplayName {
public:
    // Why the name is refused ("holds a text-direction control (U+202E) at character 1", "is not
    // valid UTF-8"), or nothing when it may be used. Its length, and whether it may be empty, are
    // the caller's.
    static std::optional<std::string> Problem(const std::string& name);
};

}  // namespace Kestrune::Unicode
