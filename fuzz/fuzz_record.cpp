// The start-up path of the save record: stored text -> Decrypt -> reader. Any input must end
// in a state or a Kestrune::Exception; a state that was read must survive write and read.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzKey.h"
#include "game/persistence/GameStateJson.h"
#include "game/services/Exception.h"
#include "game/wallet/TextEncryptor.h"

namespace {

using namespace Kestrune;
using DataPersistence::GameStateJson;

void ReadAndRoundTrip(const std::string& text) {
    try {
        const auto state = GameStateJson::Read(text);
        const std::string written = GameStateJson::Write(state);
        const auto again = GameStateJson::Read(written);
        if (GameStateJson::Write(again) != written) std::abort();
    } catch (const Exception&) {
    }
    try {
        GameStateJson::ReadPlayer(text);
    } catch (const Exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    UseFuzzKey();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    ReadAndRoundTrip(input);  // the JSON reader on its own, where most of the structure is
    try {
        ReadAndRoundTrip(TextEncryptor::Decrypt(input));
    } catch (const Exception&) {
    }
    return 0;
}
