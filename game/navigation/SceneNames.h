#pragma once
#include <array>
#include <string>
#include <string_view>

namespace Kestrune::SceneNames {

// Every scene of the game under the one name the engine, the loader, `kestrune --scene`, the
// traces and the tools know it by.
inline constexpr const char* Splash = "1. Splash";
inline constexpr const char* Login = "2. Login";
inline constexpr const char* Start = "3. Start";
inline constexpr const char* Game = "4. Game";
inline constexpr const char* Loading = "5. Loading";
inline constexpr const char* Online = "6. Online";
// Development scenes.
inline constexpr const char* Gallery = "gallery";
inline constexpr const char* GalleryWidgets = "gallery-widgets";
inline constexpr const char* Demo = "demo";

// The scene the game opens with.
inline constexpr const char* First = Splash;

struct Entry {
    const char* shortName;  // for the command line: "game" for "4. Game"
    const char* name;
};
inline constexpr std::array<Entry, 9> All = {{{"splash", Splash},
                                              {"login", Login},
                                              {"start", Start},
                                              {"game", Game},
                                              {"loading", Loading},
                                              {"online", Online},
                                              {"gallery", Gallery},
                                              {"gallery-widgets", GalleryWidgets},
                                              {"demo", Demo}}};

// The engine name of a short or full name; the text itself when it names none of them.
inline std::string Resolve(std::string_view name) {
    for (const Entry& e : All)
        if (name == e.shortName) return e.name;
    return std::string(name);
}

}  // namespace Kestrune::SceneNames
