/*
 * Turns each event into one JSON object and appends it to a shared file. LogEvent tests the
 * collection switch first, so while disabled it neither builds a line nor touches the file.
 */
#include "platform/AnalyticsSink.h"

#include <atomic>

#include "platform/JsonLinesFile.h"

namespace Kestrune::Platform {
namespace {
std::atomic<bool> s_Enabled{true};

JsonLinesFile& File() {
    static JsonLinesFile file("analytics.jsonl");
    return file;
}
}  // namespace

void AnalyticsSink::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    if (!s_Enabled.load()) return;
    try {
        nlohmann::ordered_json line;
        line["time"] = JsonLinesFile::UtcNow();
        line["name"] = std::string(name);
        // Set explicitly so that an event without parameters is written with [] and not null.
        line["parameters"] = nlohmann::ordered_json::array();
        for (const auto& parameter : parameters) {
            nlohmann::ordered_json entry;
            entry["name"] = parameter.Name;
            if (const auto* text = std::get_if<std::string>(&parameter.Value)) {
                entry["type"] = "string";
                entry["value"] = *text;
            } else {
                entry["type"] = "integer";
                entry["value"] = std::get<std::int64_t>(parameter.Value);
            }
            line["parameters"].push_back(std::move(entry));
        }
        File().Append(line);
    } catch (...) {
        // Analytics never fails towards the game; a lost event is acceptable.
    }
}

// Affects later LogEvent calls; one that has already passed the check still writes its line.
void AnalyticsSink::SetCollectionEnabled(bool enabled) { s_Enabled.store(enabled); }

std::filesystem::path AnalyticsSink::FilePath() { return File().Path(); }

}  // namespace Kestrune::Platform
