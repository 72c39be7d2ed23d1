#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "game/services/Singleton.h"

namespace Kestrune::Audio {

// Mutes and unmutes the scene's sound effects with the sounds setting: every audio source on an
// active object when it wakes, and every source that comes to life after, except the music.
class GlobalAudioFXStateController : public Singleton<GlobalAudioFXStateController> {
public:
    // The sources it looks after (for checks).
    size_t SourceCount() const { return m_AudioSources.size(); }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Adopt(Engine::AudioSource& source);
    void Apply(bool muted);
    static bool IsMusic(const Engine::AudioSource& source);
    std::vector<Engine::Ref<Engine::AudioSource>> m_AudioSources;
};

}  // namespace Kestrune::Audio
