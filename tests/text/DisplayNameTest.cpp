#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "text/DisplayName.h"

namespace Kestrune::Unicode {
namespace {

// The same rule decides in the game and on the backend, so its words are checked once here.
TEST(DisplayNameTest, RefusesWhatScramblesOrImpersonatesAndSaysWhere) {
    const struct {
        std::string name;
        std::optional<std::string> problem;
    } cases[] = {
        {"Ann", std::nullopt},
        {"", std::nullopt},  // whether a name may be empty is the caller's
        {"\xD8\xB3\xD8\xA7\xD8\xB1\xD8\xA9", std::nullopt},  // Arabic, right to left
        {"Ann Lee", std::nullopt},
        {"\xE2\x80\xAE" "Ann", "holds a text-direction control (U+202E) at character 1"},
        {"An\xE2\x81\xA6n", "holds a text-direction control (U+2066) at character 3"},
        {"Ann\xE2\x80\x8F", "holds an invisible text-direction mark (U+200F) at character 4"},
        {"A\xD8\x9C", "holds an invisible text-direction mark (U+061C) at character 2"},
        {"Ann\nLee", "holds a control character (U+000A) at character 4"},
        {"Ann\x7F", "holds a control character (U+007F) at character 4"},
        {"\xC2\x85", "holds a control character (U+0085) at character 1"},
        {"Ann\xE2\x80\xA8", "holds a line break (U+2028) at character 4"},
        {"J\xC3\xA9r\xE2\x80\xAE", "holds a text-direction control (U+202E) at character 4"},
        {"Ann\xFF", "is not valid UTF-8"},
        {"\xED\xA0\x80", "is not valid UTF-8"},
    };
    for (const auto& c : cases) EXPECT_EQ(DisplayName::Problem(c.name), c.problem) << c.name;
}

}  // namespace
}  // namespace Kestrune::Unicode
