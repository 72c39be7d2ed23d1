#pragma once
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Runtime.h"

namespace Kestrune::Engine {

// The engine's sound output. Silent unless the program asked for the sound device (the game in
// its window does; tools, tests and offscreen pictures do not, so they never touch it). With the
// device asked for, it opens SDL_mixer on first use and falls back to silence when no device
// opens or KESTRUNE_AUDIO=silent is set.
class AudioService : public EngineService {
public:
    AudioService();
    static AudioService& Get() { return Runtime::Current().Service<AudioService>(); }

    // Services created from now on open the sound device.
    static void UseDevice(bool use);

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
