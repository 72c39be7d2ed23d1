#pragma once
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"

namespace Kestrune::Engine {

// The engine's sound output. On first use it opens SDL_mixer and falls back to the silent
// back-end when no audio device can be opened (or KESTRUNE_AUDIO=silent is set).
class AudioService : public EngineService {
public:
    AudioService();
    static AudioService& Get() { return Engine::Current().Service<AudioService>(); }

    // Makes services created from now on start silent (screenshots, tools) without trying the device.
    static void PreferSilent(bool silent);

    AudioBackend& Backend() { return *m_Backend; }
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    void UseSilentBackend();
    // Multiplies every voice (the game's master volume).
    float masterVolume = 1;

    void OnPhase(FramePhase phase) override;
    void OnSceneUnload() override;

private:
    std::unique_ptr<AudioBackend> m_Backend;
};

}  // namespace Kestrune::Engine
