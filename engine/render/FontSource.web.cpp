#include "engine/render/FontSource.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <map>
#include <utility>
#include <vector>

namespace Kestrune::Engine {
namespace {

// The build lists each fallback font's code points here (coverage.txt, in the first
// download); the fonts themselves wait in the page's fonts/ folder.
constexpr const char* CoverageFile = "/assets/fonts/coverage.txt";
constexpr const char* FetchedDir = "/fonts";

enum class State { Absent, Fetching, Ready, Failed };

struct Fonts {
    std::map<std::string, std::vector<std::pair<char32_t, char32_t>>> coverage;
    std::map<std::string, State> states;
    uint64_t generation = 0;
};

Fonts& F() {
    static Fonts fonts = [] {
        Fonts f;
        std::FILE* in = std::fopen(CoverageFile, "r");
        // The simulator under node draws no text and has no such file.
        if (!in) return f;
        // "NAME first-last first-last ..." a line, in hexadecimal.
        std::string name;
        char word[256];
        while (std::fscanf(in, "%255s", word) == 1) {
            unsigned first = 0, last = 0;
            if (std::sscanf(word, "%x-%x", &first, &last) == 2 && !name.empty())
                f.coverage[name].emplace_back(first, last);
            else
                name = word;
        }
        std::fclose(in);
        return f;
    }();
    return fonts;
}

std::string FetchedPath(const std::string& name) { return std::string(FetchedDir) + "/" + name; }

void Arrived(void* arg, void* data, int size) {
    auto* name = static_cast<std::string*>(arg);
    std::ofstream(FetchedPath(*name), std::ios::binary).write(static_cast<const char*>(data), size);
    F().states[*name] = State::Ready;
    ++F().generation;
    delete name;
}

void Failed(void* arg) {
    auto* name = static_cast<std::string*>(arg);
    std::fprintf(stderr, "kestrune: the font fonts/%s could not be fetched; its characters stay blank\n", name->c_str());
    F().states[*name] = State::Failed;
    delete name;
}

}  // namespace

bool FontSource::Covers(const std::string& name, char32_t codepoint) {
    auto it = F().coverage.find(name);
    if (it == F().coverage.end()) return false;
    // Ranges are sorted: the first one that ends at or after the code point decides.
    for (const auto& [first, last] : it->second)
        if (codepoint <= last) return codepoint >= first;
    return false;
}

std::filesystem::path FontSource::PathOf(const std::string& name) {
    State& state = F().states[name];
    if (state == State::Ready) return FetchedPath(name);
    if (state == State::Absent) {
        state = State::Fetching;
        static bool made = false;
        if (!made) made = std::filesystem::create_directories(FetchedDir) || true;
        emscripten_async_wget_data(("fonts/" + name).c_str(), new std::string(name), Arrived, Failed);
    }
    return {};
}

uint64_t FontSource::Generation() { return F().generation; }

}  // namespace Kestrune::Engine
