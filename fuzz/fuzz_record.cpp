// The start-up path of the save record: stored text -> Decrypt -> reader -> range. Any input
// must end in a state or a Kestrune::Exception; a state that was read must survive write and
// read, and the loader's reading must only ever give a state within the game's ranges.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzKey.h"
#include "game/persistence/GameStateJson.h"
#include "game/persistence/RecordLimits.h"
#include "game/persistence/StoredRecord.h"
#include "game/services/Exception.h"
#include "game/persistence/TextEncryptor.h"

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

void LoadAsTheGameDoes(const std::string& stored) {
    const auto reading = DataPersistence::StoredRecord::Read(stored);
    if (reading.State && !DataPersistence::RecordLimits::Check(*reading.State).empty()) std::abort();
    if (reading.Present && !reading.State && reading.Problem.empty()) std::abort();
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
    LoadAsTheGameDoes(input);
    return 0;
}
