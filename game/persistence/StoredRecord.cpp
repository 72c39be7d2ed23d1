#include "game/persistence/StoredRecord.h"

#include "game/persistence/GameStateJson.h"
#include "game/persistence/TextEncryptor.h"

namespace Kestrune::DataPersistence {

StoredRecord::Reading StoredRecord::Read(const std::string& stored) {
    Reading reading;
    if (stored.empty()) return reading;
    reading.Present = true;
    try {
        reading.Json = TextEncryptor::Decrypt(stored);
        reading.Decrypts = true;
    } catch (const std::exception& e) {
        reading.Problem = e.what();
        return reading;
    }
    try {
        GameState state = GameStateJson::Read(reading.Json);
        reading.Clamped = RecordLimits::Clamp(state);
        reading.State = std::move(state);
    } catch (const std::exception& e) {
        reading.Problem = e.what();
    }
    return reading;
}

}  // namespace Kestrune::DataPersistence
