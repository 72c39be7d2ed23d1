#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Kestrune::Audio {

// The scene's music: fades in over a second when it starts and follows the music setting at
// once, also when the app comes back to the front. Its object is tagged "Background Music", so
// the sound-effects mute leaves it alone.
class BackgroundMusicController : public Engine::Component {
public:
    static constexpr const char* Tag = "Background Music";
    static constexpr float FadeInDuration = 1.0f;

    Engine::AudioSource* Source() const { return m_AudioSource.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void ApplySetting();
    Engine::Ref<Engine::AudioSource> m_AudioSource;
};

}  // namespace Kestrune::Audio
