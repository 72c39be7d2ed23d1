#pragma once
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/MixerAudioBackend.h"

namespace Kestrune::Testing {

// What reached the sound device, as a listener would hear it: the real SDL_mixer playing into
// SDL's disk audio driver, which writes the mixed output to a file (left channel kept, -1..1).
struct Heard {
    std::vector<float> samples;
    int rate = 0;

    // Index of the first and one past the last sample above `floor`; {0, 0} when silent.
    std::pair<size_t, size_t> Span(float floor = 0.001f) const {
        size_t first = samples.size(), last = 0;
        for (size_t i = 0; i < samples.size(); ++i)
            if (std::abs(samples[i]) > floor) {
                if (first == samples.size()) first = i;
                last = i + 1;
            }
        return first < last ? std::make_pair(first, last) : std::make_pair(size_t(0), size_t(0));
    }
    float Peak() const {
        float p = 0;
        for (float s : samples) p = std::max(p, std::abs(s));
        return p;
    }
    size_t FullScaleSamples() const {
        size_t n = 0;
        for (float s : samples) n += std::abs(s) >= 32766.0f / 32768.0f;
        return n;
    }
    double Rms(size_t from, size_t to) const {
        double sum = 0;
        to = std::min(to, samples.size());
        if (to <= from) return 0;
        for (size_t i = from; i < to; ++i) sum += double(samples[i]) * samples[i];
        return std::sqrt(sum / double(to - from));
    }
    // Energy at `hz` over [from, from + count) through a Hann window (Goertzel).
    double PowerAt(double hz, size_t from, size_t count) const {
        double w = 2 * std::numbers::pi * hz / rate, k = 2 * std::cos(w);
        double s1 = 0, s2 = 0;
        for (size_t i = 0; i < count && from + i < samples.size(); ++i) {
            double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(count - 1));
            double s0 = samples[from + i] * hann + k * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        return s1 * s1 + s2 * s2 - k * s1 * s2;
    }
};

// SDL's disk audio driver writing to a file of its own while this lives.
class DiskAudio {
public:
    DiskAudio() {
        std::random_device rd;
        m_File = std::filesystem::temp_directory_path() / ("kestrune-heard-" + std::to_string(rd()) + ".raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", m_File.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);  // about twenty times faster than real time
        // The driver announces itself on the log at the highest level: keep the test output clean.
        SDL_LogGetOutputFunction(&m_Log, &m_LogData);
        SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
    }
    ~DiskAudio() {
        SDL_LogSetOutputFunction(m_Log, m_LogData);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
        std::error_code ec;
        std::filesystem::remove(m_File, ec);
    }
    // The open mixer's format; call while it is open.
    void NoteFormat() {
        Uint16 format = 0;
        Mix_QuerySpec(&m_Rate, &format, &m_Channels);
        EXPECT_EQ(format, AUDIO_S16SYS);
    }
    // Waits until no channel plays (or `maxSeconds` of wall time).
    static void WaitForQuiet(double maxSeconds = 30) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
        while (Mix_Playing(-1) > 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // What the device wrote; read after the mixer has closed.
    Heard Read() const {
        Heard heard;
        heard.rate = m_Rate;
        std::ifstream in(m_File, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t frame = size_t(std::max(1, m_Channels)) * 2;
        for (size_t at = 0; at + frame <= bytes.size(); at += frame) {
            int16_t v;
            std::memcpy(&v, bytes.data() + at, 2);
            heard.samples.push_back(float(v) / 32768.0f);
        }
        return heard;
    }

private:
    std::filesystem::path m_File;
    int m_Rate = 0;
    int m_Channels = 0;
    SDL_LogOutputFunction m_Log = nullptr;
    void* m_LogData = nullptr;
};

// Runs `play` against a real mixer on the disk driver, waits until nothing plays, closes the
// device and reads back what it wrote.
inline Heard RenderThroughMixer(const std::function<void(Engine::MixerAudioBackend&)>& play) {
    DiskAudio disk;
    {
        Engine::MixerAudioBackend mixer;
        if (!mixer.Ok()) {
            ADD_FAILURE() << "no mixer on the disk driver: " << mixer.Error();
            return {};
        }
        disk.NoteFormat();
        play(mixer);
        DiskAudio::WaitForQuiet();
    }
    return disk.Read();
}

}  // namespace Kestrune::Testing
