#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/navigation/SceneNames.h"

namespace Kestrune {

// Switches between the game's five scenes. Loading one replaces every loaded scene; inside a
// frame the switch happens at the end of that frame.
class SceneLoader {
public:
    enum class Scene : int32_t { Splash = 0, Login = 1, Start = 2, Game = 3, Loading = 4 };

    // The engine's names of the scenes, indexed by Scene.
    static constexpr std::array<const char*, 5> SceneNames = {SceneNames::Splash, SceneNames::Login, SceneNames::Start,
                                                              SceneNames::Game, SceneNames::Loading};

    static const char* NameOf(Scene scene);
    // The scene of an engine scene name; none for other names (the gallery, tools).
    static std::optional<Scene> FromName(std::string_view name);

    static void Load(Scene scene);
    // Shows the Loading scene first; it goes on to `scene` by itself.
    static void LoadWithLoadingScene(Scene scene);

    // The scene the Loading scene goes on to (LoadingScene::SetTargetScene sets it too).
    static void SetSceneAfterLoading(Scene scene) { s_AfterLoading = scene; }
    static Scene SceneAfterLoading() { return s_AfterLoading; }

private:
    static inline Scene s_AfterLoading = Scene::Start;
};

}  // namespace Kestrune
