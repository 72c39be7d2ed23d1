/*
 * Loads a list of texts from JSON and hands out random entries. Load reads the file and passes its
 * contents to FromJson, and failures in both go through Fail, which yields null and fills in the
 * reason if the caller wants one.
 */
#include "game/widgets/TextArrayScriptable.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Random.h"

namespace Kestrune::Scriptables {

namespace {
std::shared_ptr<TextArrayScriptable> Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return nullptr;
}
}  // namespace

std::string TextArrayScriptable::GetRandomText() const {
    if (Texts.empty()) return {};
    // Relies on an exclusive upper bound: three texts give index 0 to 2.
    return Texts[Engine::Random::Range(0, static_cast<int>(Texts.size()))];
}

std::shared_ptr<TextArrayScriptable> TextArrayScriptable::FromJson(const std::string& json, std::string* error) {
    // The false turns parse exceptions off; bad input comes back as a discarded value instead.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) return Fail(error, "not valid JSON");
    if (!doc.is_object() || !doc.contains("Texts") || !doc["Texts"].is_array())
        return Fail(error, "no \"Texts\" array");
    auto out = std::make_shared<TextArrayScriptable>();
    for (size_t i = 0; i < doc["Texts"].size(); ++i) {
        const auto& t = doc["Texts"][i];
        // One bad entry rejects the whole list. Entries count from 0, so ["a", 5] reports entry 1.
        if (!t.is_string()) return Fail(error, "\"Texts\" entry " + std::to_string(i) + " is not a string");
        out->Texts.push_back(t.get<std::string>());
    }
    return out;
}

std::shared_ptr<TextArrayScriptable> TextArrayScriptable::Load(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(error, "cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    // Caught locally so that the file's path can be put in front.
    std::string why;
    auto out = FromJson(text.str(), &why);
    if (!out) return Fail(error, file.string() + ": " + why);
    return out;
}

}  // namespace Kestrune::Scriptables
