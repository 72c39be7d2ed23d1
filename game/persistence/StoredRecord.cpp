/*
 * Turns stored text into a Reading in stages: seal, decryption, parsing, clamping. ReadEntry
 * checks the seal and hands the bare text to Read. A std::exception from decrypting or parsing
 * becomes Problem, with State left empty, instead of reaching the caller.
 */
#include "game/persistence/StoredRecord.h"

#include "game/persistence/GameStateJson.h"
#include "game/persistence/SealedEntry.h"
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
    // A separate try, so that a text which decrypts but does not parse keeps its Json and Decrypts
    // stays true.
    try {
        GameState state = GameStateJson::Read(reading.Json);
        reading.Clamped = RecordLimits::Clamp(state);
        reading.State = std::move(state);
    } catch (const std::exception& e) {
        reading.Problem = e.what();
    }
    return reading;
}

StoredRecord::Reading StoredRecord::ReadEntry(const std::map<std::string, Engine::PreferenceStore::Value>& values,
                                              const std::string& key) {
    const SealedEntry::Opened opened = SealedEntry::Read(values, key);
    if (opened.Present && opened.State == SealedEntry::Seal::Broken) {
        Reading reading;
        reading.Present = true;
        reading.Problem = std::string("the save record is kept aside: ") + SealedEntry::BrokenMessage;
        return reading;
    }
    // For an absent entry Text is empty, so Read returns with Present false.
    Reading reading = Read(opened.Text);
    reading.Unsealed = opened.State == SealedEntry::Seal::Unsealed;
    return reading;
}

}  // namespace Kestrune::DataPersistence
