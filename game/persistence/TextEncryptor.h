#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Kestrune {

// Turns text into AES-128-ECB / PKCS #7 cipher text written as standard Base64, and back.
// The key comes from the SecretKey setting, or the data folder (RecordKey), and is never logged.
class TextEncryptor {
public:
    static constexpr const char* SecretKeyVariable = "KESTRUNE_SECRET_KEY";

    static std::string Encrypt(std::string_view text);
    // A text that reads as a 32-bit decimal integer is passed through as plain decimal text
    // (old slots were stored that way); anything else is decrypted. Throws Kestrune::Exception
    // when the text is neither.
    static std::string Decrypt(std::string_view text);

    // Integer text as the pass-through reads it: white space around, one optional sign,
    // decimal digits, within 32 bits. None otherwise.
    static std::optional<int32_t> ParseInteger(std::string_view text);

    // KESTRUNE_SECRET_KEY of the run's environment when set, else the build's; empty when
    // neither gives one.
    static std::string GivenKey();
    // The key text: GivenKey(), else the data folder's own (RecordKey::Current()).
    static std::string SecretKey();
    // Byte i is byte (i mod L) of the key text; the text is used as is, not Base64-decoded.
    static std::array<unsigned char, 16> KeyBytes(std::string_view secretKey);
};

}  // namespace Kestrune
