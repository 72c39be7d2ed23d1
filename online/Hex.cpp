/*
 * Converts bytes to hex text and back, two digits to a byte with the high half first; empty input
 * gives empty output.
 */
#include "online/Hex.h"

#include "online/ProtocolError.h"

namespace Kestrune::Online {
namespace {

int Digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string Hex::Encode(const std::vector<uint8_t>& bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        // 75 is 4 * 16 + 11, so it becomes "4b".
        out.push_back(Digits[b >> 4]);
        out.push_back(Digits[b & 15]);
    }
    return out;
}

std::vector<uint8_t> Hex::Decode(std::string_view hex) {
    // Checked before the loop, which reads digits in pairs: with an even length hex[i + 1] stays
    // inside the text.
    if (hex.size() % 2 != 0) throw ProtocolError("bad_message", "hex text of odd length");
    std::vector<uint8_t> out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = Digit(hex[i]), lo = Digit(hex[i + 1]);
        // Digit gives -1 for anything that is not a hex digit.
        if (hi < 0 || lo < 0) throw ProtocolError("bad_message", "not a hex digit in \"" + std::string(hex) + "\"");
        out.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return out;
}

}  // namespace Kestrune::Online
