#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace Kestrune::Platform {

// Where the authored design data lives, and the one order in which a folder's files are read.
//
// The root is, first found: the one set with SetRoot, $KESTRUNE_ASSETS_DIR, the installed data
// folder next to the program (bin/../share/kestrune), the assets of the source tree the build
// was configured from, then $KESTRUNE_SOURCE_DIR/assets, ./assets, or an "assets" folder next to
// the program or above it. With $KESTRUNE_ASSETS_INSTALLED_ONLY=1 the search stops after the
// installed folder, so an installed game can be checked without the sources to lean on.
class AssetFolder {
public:
    static constexpr const char* OverrideVariable = "KESTRUNE_ASSETS_DIR";
    static constexpr const char* InstalledOnlyVariable = "KESTRUNE_ASSETS_INSTALLED_ONLY";

    static std::filesystem::path Root();
    // The root the search finds, whatever SetRoot chose.
    static std::filesystem::path Searched();
    // Empty when the root holds the designs; otherwise what was missing and where it looked.
    static std::string Problem();
    // Makes `root` the assets folder (tests, tools); an empty path goes back to the search.
    static void SetRoot(const std::filesystem::path& root);

    // The design folder of a kind: <root>/designs/<name> ("Boards", "Pieces", "Dices").
    static std::filesystem::path Designs(const std::string& name);

    // The regular files of `folder` with extension `extension` (".json"), in natural order of
    // their names: runs of digits compare as numbers, so "board_design_2" comes before
    // "board_design_10", and the order never depends on the file system. Missing folder: none.
    static std::vector<std::filesystem::path> List(const std::filesystem::path& folder, const std::string& extension);

    // The natural-order comparison behind List: true when a sorts before b.
    static bool NaturalLess(const std::string& a, const std::string& b);
};

}  // namespace Kestrune::Platform
