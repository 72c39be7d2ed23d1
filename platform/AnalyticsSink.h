#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Kestrune::Platform {

// One event parameter: a name and a text or integer value.
struct AnalyticsParameter {
    std::string Name;
    std::variant<std::string, std::int64_t> Value;

    AnalyticsParameter(std::string name, std::string value) : Name(std::move(name)), Value(std::move(value)) {}
    AnalyticsParameter(std::string name, const char* value) : Name(std::move(name)), Value(std::string(value)) {}
    AnalyticsParameter(std::string name, std::string_view value) : Name(std::move(name)), Value(std::string(value)) {}
    template <typename Int>
        requires(std::is_integral_v<Int> && !std::is_same_v<Int, bool> && !std::is_same_v<Int, char>)
    AnalyticsParameter(std::string name, Int value) : Name(std::move(name)), Value(static_cast<std::int64_t>(value)) {}
    // A flag is neither text nor integer to the analytics service; say which one is meant.
    AnalyticsParameter(std::string name, bool value) = delete;
};

// Analytics stand-in: each event is one JSON line in analytics.jsonl of the data folder,
// {"time": ..., "name": ..., "parameters": [{"name", "type": "string"|"integer", "value"}...]}.
// Safe from any thread; never fails towards the caller.
class AnalyticsSink {
public:
    // The analytics service's own login event.
    static constexpr const char* PredefinedLoginEvent = "login";

    static void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters = {});
    // Collection starts enabled; while disabled, events are dropped.
    static void SetCollectionEnabled(bool enabled);
    static std::filesystem::path FilePath();
};

}  // namespace Kestrune::Platform
