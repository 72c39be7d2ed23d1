#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "game/persistence/GameState.h"
#include "game/persistence/RecordLimits.h"

namespace Kestrune::DataPersistence {

// What the game makes of the text stored under the record key: decrypted, read and brought into
// range. The one reading of a stored record, used by the game's loader and by the save tool, so
// that the tool says what the game would do with it.
class StoredRecord {
public:
    struct Reading {
        bool Present = false;            // false: no record; the game starts from a new state
        std::optional<GameState> State;  // nothing: the game keeps the record aside
        std::string Json;                // the decrypted text, when it decrypts
        std::string Problem;             // why the record is kept aside
        bool Decrypts = false;           // false with a Problem: the cipher text is the fault
        std::vector<RecordLimits::OutOfRange> Clamped;  // values the game brings into range
        bool Unsealed = false;           // written before records were sealed: taken once, then sealed
    };

    // `stored`: the text entry under the record key without its seal, empty when there is none.
    static Reading Read(const std::string& stored);
    // The record under `key` of a store's entries, its seal checked first (SealedEntry.h): a
    // broken seal keeps the record aside, like a record that does not read.
    static Reading ReadEntry(const std::map<std::string, Engine::PreferenceStore::Value>& values, const std::string& key);
};

}  // namespace Kestrune::DataPersistence
