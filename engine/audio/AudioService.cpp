/*
 * Chooses the sound back-end at construction and passes frame time on to it. There is a back-end
 * from then on, since every path that finds no usable one installs the silent one.
 */
#include "engine/audio/AudioService.h"

#include <cstdlib>
#include <cstring>

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Time.h"

namespace Kestrune::Engine {
namespace {
// Read only by the constructor, so changing it leaves an existing service as it is.
bool g_UseDevice = false;
}  // namespace

void AudioService::UseDevice(bool use) { g_UseDevice = use; }

AudioService::AudioService() {
    const char* mode = std::getenv("KESTRUNE_AUDIO");
    if (g_UseDevice && (!mode || std::strcmp(mode, "silent") != 0)) {
        auto mixer = std::make_unique<MixerAudioBackend>();
        if (mixer->Ok()) {
            m_Backend = std::move(mixer);
            return;
        }
    }
    m_Backend = std::make_unique<SilentAudioBackend>();
}

void AudioService::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // Voice ids mean nothing to the next back-end, so the old one's sounds end here.
    if (m_Backend) m_Backend->StopAll();
    m_Backend = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

void AudioService::UseSilentBackend() { SetBackend(std::make_unique<SilentAudioBackend>()); }

void AudioService::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Update) m_Backend->Advance(Time::UnscaledDeltaTime());
}

void AudioService::OnSceneUnload() {}

}  // namespace Kestrune::Engine
