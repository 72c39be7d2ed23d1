#pragma once
#include <any>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/navigation/SceneNames.h"

namespace Kestrune {

// Switches between the game's six scenes. Loading one replaces every loaded scene; inside a
// frame the switch happens at the end of that frame.
class SceneLoader {
public:
    enum class Scene : int32_t { Splash = 0, Login = 1, Start = 2, Game = 3, Loading = 4, Online = 5 };

    // The engine's names of the scenes, indexed by Scene.
    static constexpr std::array<const char*, 6> SceneNames = {SceneNames::Splash, SceneNames::Login, SceneNames::Start,
                                                              SceneNames::Game, SceneNames::Loading, SceneNames::Online};

    static const char* NameOf(Scene scene);
    // The scene of an engine scene name; none for other names (the gallery, tools).
    static std::optional<Scene> FromName(std::string_view name);

    // `arguments` travel with the load to the scene (see Runtime::LoadScene).
    static void Load(Scene scene, std::any arguments = {});
    // Shows the Loading scene first; it goes on to `scene` by itself, handing it `arguments`.
    static void LoadWithLoadingScene(Scene scene, std::any arguments = {});

    // What the Loading scene's load carries: the scene to go on to and that scene's own arguments.
    struct AfterLoading {
        Scene Target = Scene::Start;
        std::any Arguments;
    };
};

}  // namespace Kestrune
