/*
 * Builds sound clips as encoded bytes and decodes them into a mixer chunk only on demand. A file
 * is read whole and accepted by its leading bytes, while samples are wrapped in an in-memory WAV,
 * so both routes end in one buffer for Chunk(). Chunk() keeps its result, success or failure,
 * until ReleaseChunk() clears it. The length comes from the WAV header or the sample count, or
 * else from the decoded size.
 */
#include "engine/audio/AudioClip.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace Kestrune::Engine {
namespace {
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// Little-endian read; a position too near the end gives 0 instead of reading past the buffer.
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    return at + 4 <= b.size() ? uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24
                              : 0;
}
// Length of a PCM WAV from its chunks; 0 when it cannot tell.
double WavLength(const std::vector<uint8_t>& b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return 0;
    // Stays 0 until a "fmt " chunk is met, so a "data" chunk that comes first yields an unknown
    // length rather than a division by zero.
    uint32_t byteRate = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = Get32(b, at + 4);
        // The byte rate sits 8 bytes into the chunk body, after format, channels and sample rate;
        // with the 8-byte chunk header that is offset 16.
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0) byteRate = Get32(b, at + 16);
        if (std::memcmp(b.data() + at, "data", 4) == 0) return byteRate ? double(size) / byteRate : 0;
        // Chunk bodies are padded to an even size: a 5-byte body advances 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return 0;
}
}  // namespace

AudioClip::~AudioClip() { ReleaseChunk(); }

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open sound " + path.string();
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bool wav = bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0;
    bool ogg = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
    if (!wav && !ogg) {
        if (error) *error = "not a WAV or OGG sound: " + path.string();
        return nullptr;
    }
    // The constructor is private, so make_shared could not reach it.
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->m_Name = path.stem().string();
    clip->m_Bytes = std::move(bytes);
    clip->m_Length = wav ? WavLength(clip->m_Bytes) : 0;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, const std::vector<float>& mono, int rate) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->m_Name = std::move(name);
    auto& b = clip->m_Bytes;
    uint32_t dataSize = static_cast<uint32_t>(mono.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    Put32(b, 36 + dataSize);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, 1);  // mono
    Put32(b, static_cast<uint32_t>(rate));
    // Bytes per second for one 16-bit channel: 44100 Hz gives 88200.
    Put32(b, static_cast<uint32_t>(rate * 2));
    Put16(b, 2);
    Put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, dataSize);
    // Clamping first keeps loud samples from wrapping round in 16 bits: 1.5 is stored as 32767 and
    // -1 as -32767.
    for (float s : mono) Put16(b, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
    clip->m_Length = double(mono.size()) / rate;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Generate(std::string name, double seconds, const std::function<float(double)>& fn,
                                               int rate) {
    // A negative duration gives an empty clip, and a partial last sample is cut off.
    size_t n = static_cast<size_t>(std::max(0.0, seconds) * rate);
    std::vector<float> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = fn(double(i) / rate);
    return FromSamples(std::move(name), s, rate);
}

Mix_Chunk* AudioClip::Chunk() {
    // A failed decode is remembered, so later plays return null without trying again.
    if (m_Chunk || m_DecodeFailed) return m_Chunk;
    SDL_RWops* rw = SDL_RWFromConstMem(m_Bytes.data(), static_cast<int>(m_Bytes.size()));
    // The 1 makes SDL_mixer close `rw` itself, whether or not the load succeeds.
    m_Chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!m_Chunk) {
        m_DecodeFailed = true;
        return nullptr;
    }
    // `alen` counts bytes in the device's format, not the file's: at 44100 Hz, stereo, 16-bit,
    // 176400 bytes last one second.
    if (m_Length <= 0) {
        int freq = 0, channels = 0;
        Uint16 format = 0;
        if (Mix_QuerySpec(&freq, &format, &channels) && freq > 0)
            m_Length = double(m_Chunk->alen) / (freq * channels * (SDL_AUDIO_BITSIZE(format) / 8));
    }
    return m_Chunk;
}

void AudioClip::ReleaseChunk() {
    if (m_Chunk) Mix_FreeChunk(m_Chunk);
    m_Chunk = nullptr;
    // Clearing the failure too lets the clip be decoded afresh for a mixer opened later.
    m_DecodeFailed = false;
}

}  // namespace Kestrune::Engine
