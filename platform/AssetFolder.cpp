#include "platform/AssetFolder.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "BuildSettings.h"

namespace Kestrune::Platform {

namespace fs = std::filesystem;

namespace {

fs::path& ChosenRoot() {
    static fs::path root;
    return root;
}

bool HasDesigns(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p / "designs", ec);
}

// The installed data folder, next to the running program; empty when there is none.
fs::path InstalledRoot() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    fs::path dir = (fs::path(base) / BuildSettings::InstalledAssetsFromProgram).lexically_normal();
    SDL_free(base);
    return HasDesigns(dir) ? dir : fs::path();
}

bool InstalledOnly() {
    const char* only = std::getenv(AssetFolder::InstalledOnlyVariable);
    return only && *only && std::string(only) != "0";
}

fs::path Search() {
    if (const char* env = std::getenv(AssetFolder::OverrideVariable); env && *env) return env;
    if (fs::path installed = InstalledRoot(); !installed.empty()) return installed;
    if (InstalledOnly()) return {};
    // A build runs from any build folder with the assets of the source tree it was made from.
    if (HasDesigns(BuildSettings::SourceAssetsDir)) return BuildSettings::SourceAssetsDir;
    if (const char* src = std::getenv("KESTRUNE_SOURCE_DIR"); src && *src)
        if (HasDesigns(fs::path(src) / "assets")) return fs::path(src) / "assets";
    if (HasDesigns("assets")) return fs::absolute("assets");
    // The source tree moved away: a build folder inside a copy of it still finds that copy.
    if (char* base = SDL_GetBasePath()) {
        fs::path dir = base;
        SDL_free(base);
        for (int up = 0; up < 6 && !dir.empty(); ++up) {
            if (HasDesigns(dir / "assets")) return dir / "assets";
            if (dir == dir.parent_path()) break;
            dir = dir.parent_path();
        }
    }
    return fs::absolute("assets");
}

}  // namespace

fs::path AssetFolder::Root() {
    if (!ChosenRoot().empty()) return ChosenRoot();
    return Searched();
}

fs::path AssetFolder::Searched() {
    static const fs::path found = Search();
    return found;
}

std::string AssetFolder::Problem() {
    const fs::path root = Root();
    if (!root.empty() && HasDesigns(root)) return {};
    std::string where = root.empty() ? std::string("the installed data folder next to the program")
                                     : "'" + root.string() + "'";
    return "no game assets found (no designs folder in " + where +
           "); install the game with its assets, or set " + OverrideVariable + " to the assets folder";
}

void AssetFolder::SetRoot(const fs::path& root) { ChosenRoot() = root; }

fs::path AssetFolder::Designs(const std::string& name) { return Root() / "designs" / name; }

bool AssetFolder::NaturalLess(const std::string& a, const std::string& b) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            size_t ie = i, je = j;
            while (ie < a.size() && digit(a[ie])) ++ie;
            while (je < b.size() && digit(b[je])) ++je;
            // Compare the numbers without converting them (any length): skip leading zeros,
            // then the longer run is larger, then digit by digit.
            size_t is = i, js = j;
            while (is + 1 < ie && a[is] == '0') ++is;
            while (js + 1 < je && b[js] == '0') ++js;
            if (ie - is != je - js) return ie - is < je - js;
            for (size_t k = 0; k < ie - is; ++k)
                if (a[is + k] != b[js + k]) return a[is + k] < b[js + k];
            // Equal numbers: fewer leading zeros first, so the order stays total.
            if (ie - i != je - j) return ie - i < je - j;
            i = ie;
            j = je;
            continue;
        }
        if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}

std::vector<fs::path> AssetFolder::List(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fec;
        if (it->is_regular_file(fec) && it->path().extension() == extension) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return NaturalLess(a.filename().string(), b.filename().string());
    });
    return files;
}

}  // namespace Kestrune::Platform
