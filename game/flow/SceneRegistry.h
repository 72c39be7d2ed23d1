#pragma once
#include "game/navigation/SceneNames.h"


namespace Kestrune::Engine {
class Runtime;
}

namespace Kestrune {

// How a screen is built. A scene is a builder function registered here under its name from
// game/navigation/SceneNames.h. Its builder lives in game/scenes (one file per scene, plus a file per
// larger part of it) and does what an editor's saved scene would: it creates the objects,
// adds the components, sets their fields and wires references between them; it holds no rules.
// The components (in the folder of their area: match_ui/, menus/, widgets/...) find what they need in
// Awake, on their own object or through the references the builder set, and reach process-wide
// services (save record, backend client, ads, sign-in) through those services' own entry points,
// never through a static of another screen. A new screen adds: its name in SceneNames.h, a
// builder in game/scenes, one Register line here, and its components in a screens folder
// (menus/, match_ui/, scenes/): a session folder holds no screen, and the match none of its views.
void RegisterGameScenes(Engine::Runtime& engine);

// The scene the game opens with.
inline constexpr const char* FirstSceneName = SceneNames::First;

}  // namespace Kestrune
