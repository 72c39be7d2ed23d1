/*
 * Translates between scenes and engine names through one table and hands each load to the current
 * Runtime.
 */
#include "game/navigation/SceneLoader.h"

#include "engine/core/Runtime.h"

namespace Kestrune {

const char* SceneLoader::NameOf(Scene scene) {
    // A negative value becomes a huge index here, so one check catches both ends and falls back to
    // the first name.
    auto i = static_cast<size_t>(scene);
    return i < SceneNames.size() ? SceneNames[i] : SceneNames[0];
}

std::optional<SceneLoader::Scene> SceneLoader::FromName(std::string_view name) {
    for (size_t i = 0; i < SceneNames.size(); ++i)
        if (name == SceneNames[i]) return static_cast<Scene>(i);
    return std::nullopt;
}

void SceneLoader::Load(Scene scene, std::any arguments) {
    Engine::Runtime::Current().LoadScene(NameOf(scene), std::move(arguments));
}

void SceneLoader::LoadWithLoadingScene(Scene scene, std::any arguments) {
    Load(Scene::Loading, AfterLoading{scene, std::move(arguments)});
}

}  // namespace Kestrune
