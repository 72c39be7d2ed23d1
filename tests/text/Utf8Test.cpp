#include <gtest/gtest.h>

#include "text/Utf8.h"

namespace Kestrune::Unicode {
namespace {

TEST(Utf8Test, EncodesEveryLength) {
    const struct {
        uint32_t cp;
        const char* bytes;
    } cases[] = {{0x41, "A"}, {0xE9, "\xC3\xA9"}, {0x25CE, "\xE2\x97\x8E"}, {0x1F3B2, "\xF0\x9F\x8E\xB2"},
                 {0xD800, "\xEF\xBF\xBD"}, {0x110000, "\xEF\xBF\xBD"}};
    for (const auto& c : cases) EXPECT_EQ(Utf8::Encode(c.cp), c.bytes) << std::hex << c.cp;
}

// What Decode reads from the start of a text, and where it stops.
TEST(Utf8Test, DecodesOneCodePointOrRefusesTheBytes) {
    const struct {
        const char* bytes;
        int32_t cp;
        size_t next;  // where reading went on, when it read a code point
    } cases[] = {
        {"A", 0x41, 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xE2\x97\x8E", 0x25CE, 3},
        {"\xF0\x9F\x8E\xB2", 0x1F3B2, 4},
        {"\xC0\xAF", -1, 0},          // overlong "/"
        {"\xED\xA0\x80", -1, 0},      // a surrogate
        {"\xF4\x90\x80\x80", -1, 0},  // past U+10FFFF
        {"\xC3", -1, 0},              // cut short
        {"\xC3\x41", -1, 0},          // a lead byte without its continuation
        {"\x80", -1, 0},              // a continuation byte first
        {"\xF8\x88\x80\x80\x80", -1, 0},
    };
    for (const auto& c : cases) {
        const std::string text = c.bytes;
        size_t i = 0;
        EXPECT_EQ(Utf8::Decode(text, i), c.cp) << text;
        if (c.cp >= 0) {
            EXPECT_EQ(i, c.next) << text;
        }
    }
}

TEST(Utf8Test, CountsTheCharactersANameLimitCounts) {
    const struct {
        const char* text;
        size_t count;
    } cases[] = {{"", 0}, {"Ann", 3}, {"J\xC3\xA9r\xC3\xB4me", 6}, {"\xD8\xB3\xD8\xA7\xD8\xB1\xD8\xA9", 4},
                 {"\xF0\x9F\x8E\xB2!", 2}};
    for (const auto& c : cases) EXPECT_EQ(Utf8::Count(c.text), c.count) << c.text;
}

}  // namespace
}  // namespace Kestrune::Unicode
