#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Kestrune::Scriptables {

// A list of texts authored as data (the Loading scene's hints). The JSON form is
// {"Texts": ["...", "..."]}.
class TextArrayScriptable {
public:
    std::vector<std::string> Texts;

    // One entry chosen uniformly with the engine's random source; empty when there are none.
    std::string GetRandomText() const;

    // Reads the JSON form; null with a reason in `error` for a missing file, bad JSON, a missing
    // "Texts" array or an entry that is not a string.
    static std::shared_ptr<TextArrayScriptable> FromJson(const std::string& json, std::string* error = nullptr);
    static std::shared_ptr<TextArrayScriptable> Load(const std::filesystem::path& file, std::string* error = nullptr);
};

}  // namespace Kestrune::Scriptables
