/*
 * Listens for an engine's scene loads and, after each one, looks through the current scene for two
 * audio components and creates whichever is absent.
 */
#include "game/flow/SceneAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/widgets/ButtonClickAudioController.h"
#include "game/audio/GameSounds.h"
#include "game/audio/GlobalAudioFXStateController.h"

namespace Kestrune::Audio {

using Engine::GameObject;
using Engine::Runtime;

void SceneAudio::Attach(Runtime& engine) {
    // The subscription lasts only as long as m_Loaded holds it, so the result must be kept.
    m_Loaded = engine.OnSceneLoaded.Subscribe([](const std::string&) { Complete(); });
}

void SceneAudio::Complete() {
    Runtime& engine = Runtime::Current();
    // Looking first means that a repeated call adds no second click player.
    if (!engine.FindObjectOfType<ButtonClickAudioController>(true)) {
        GameObject* clicks = GameObject::Create("Button Click Audio");
        auto* source = clicks->AddComponent<Engine::AudioSource>();
        source->clip = GameSounds::Click();
        source->playOnAwake = false;
        clicks->AddComponent<ButtonClickAudioController>();
    }
    // Last, so it finds every source of the scene.
    if (!engine.FindObjectOfType<GlobalAudioFXStateController>(true))
        GameObject::Create("Audio FX State")->AddComponent<GlobalAudioFXStateController>();
}

}  // namespace Kestrune::Audio
