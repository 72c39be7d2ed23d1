/*
 * Plays clips on a fixed set of SDL_mixer channels and hands out voice ids that are separate from
 * channel numbers. Two tables indexed by channel record the voice and clip last started there, and
 * the other calls look a voice up through them.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace Kestrune::Engine {
namespace {
constexpr int Channels = 24;
// 0.5 becomes 64 on the mixer's scale of 0 to 128.
int ToMix(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

MixerAudioBackend::MixerAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_Error = SDL_GetError();
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        m_Error = Mix_GetError();
        // Undone here because the destructor returns early when the device never opened.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(Channels);
    m_ChannelVoice.assign(Channels, 0);
    m_ChannelClip.assign(Channels, nullptr);
    m_Open = true;
}

MixerAudioBackend::~MixerAudioBackend() {
    if (!m_Open) return;
    Mix_HaltChannel(-1);
    // Chunks are freed after playback halts and before the mixer closes; `m_Decoded` keeps each
    // clip alive until then.
    for (auto& c : m_Decoded) c->ReleaseChunk();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudioBackend::ChannelOf(int voice) const {
    if (voice <= 0) return -1;
    for (size_t i = 0; i < m_ChannelVoice.size(); ++i)
        if (m_ChannelVoice[i] == voice) return static_cast<int>(i);
    return -1;
}

int MixerAudioBackend::Play(const AudioClipPtr& clip, float volume, bool loop) {
    if (!m_Open || !clip) return 0;
    Mix_Chunk* chunk = clip->Chunk();
    if (!chunk) return 0;
    if (std::find(m_Decoded.begin(), m_Decoded.end(), clip) == m_Decoded.end()) m_Decoded.push_back(clip);
    // -1 asks for the first free channel; when all are busy the call fails and the sound is
    // skipped.
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= Channels) return 0;
    Mix_Volume(ch, ToMix(volume));
    int id = ++m_Next;
    // Overwriting the entry retires the channel's old id: once voice 12 takes over from voice 7,
    // ChannelOf(7) gives -1 and a late Stop(7) cannot cut off the new sound.
    m_ChannelVoice[ch] = id;
    m_ChannelClip[ch] = clip;
    return id;
}

void MixerAudioBackend::Stop(int voice) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    m_ChannelVoice[ch] = 0;
}

bool MixerAudioBackend::IsPlaying(int voice) const {
    int ch = ChannelOf(voice);
    // The table still names a voice after its sound ends, so the mixer must be asked as well.
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void MixerAudioBackend::SetVolume(int voice, float volume) {
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, ToMix(volume));
}

void MixerAudioBackend::StopAll() {
    if (!m_Open) return;
    Mix_HaltChannel(-1);
    std::fill(m_ChannelVoice.begin(), m_ChannelVoice.end(), 0);
}

}  // namespace Kestrune::Engine
