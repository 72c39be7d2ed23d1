#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace Kestrune::Engine {

// A sound: the encoded bytes of a WAV or OGG file (read from assets or synthesised in memory).
// The mixer back-end decodes it on first play; the silent back-end only needs its length.
class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Null with a reason in `error` when the file is missing or is not WAV/OGG.
    static std::shared_ptr<AudioClip> FromFile(const std::filesystem::path& path, std::string* error = nullptr);
    // Mono samples in -1..1 at `rate` Hz, stored as a 16-bit WAV.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, const std::vector<float>& mono, int rate = 44100);
    // Synthesises `seconds` of sound from a function of time (seconds) giving a sample in -1..1.
    static std::shared_ptr<AudioClip> Generate(std::string name, double seconds, const std::function<float(double)>& fn,
                                               int rate = 44100);

    const std::string& Name() const { return m_Name; }
    // Length in seconds (0 when unknown until decoded).
    double Length() const { return m_Length; }
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

    // Decoded for the open mixer; null when it cannot be decoded. Owned by the clip.
    Mix_Chunk* Chunk();
    // Frees the decoded form (the mixer is closing).
    void ReleaseChunk();

private:
    AudioClip() = default;
    std::string m_Name;
    std::vector<uint8_t> m_Bytes;
    double m_Length = 0;
    Mix_Chunk* m_Chunk = nullptr;
    bool m_DecodeFailed = false;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace Kestrune::Engine
