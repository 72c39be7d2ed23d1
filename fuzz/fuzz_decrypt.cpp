// Decrypt must either return text or throw Kestrune::Exception, for any input; and any text
// must come back unchanged from Encrypt then Decrypt, except where its cipher text reads as an
// integer (digits only, like "000...0002": the pass-through wins, as the stored format says;
// the fuzzer built such a text from a chosen cipher text, real texts never get one).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzKey.h"
#include "game/services/Exception.h"
#include "game/persistence/TextEncryptor.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    UseFuzzKey();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Kestrune::TextEncryptor;
    const std::string input(reinterpret_cast<const char*>(data), size);
    try {
        const std::string plain = TextEncryptor::Decrypt(input);
        if (TextEncryptor::ParseInteger(input)) {
            // Pass-through: the plain decimal text of the same number.
            if (TextEncryptor::ParseInteger(plain) != TextEncryptor::ParseInteger(input)) std::abort();
        } else if (const std::string again = TextEncryptor::Encrypt(plain);
                   !TextEncryptor::ParseInteger(again) && TextEncryptor::Decrypt(again) != plain) {
            std::abort();
        }
    } catch (const Kestrune::Exception&) {
    }
    if (TextEncryptor::Decrypt(TextEncryptor::Encrypt(input)) != input && !TextEncryptor::ParseInteger(input))
        std::abort();
    return 0;
}
