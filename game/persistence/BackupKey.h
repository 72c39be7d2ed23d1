#pragma once
#include <string>

namespace Kestrune::Engine {
class PreferenceStore;
}

namespace Kestrune::DataPersistence {

// Names the preference entry an unreadable entry is kept under before the game starts afresh:
// "<key>.corrupt-<UTC time yyyymmddThhmmss.fffffffZ>", with "-2", "-3"... when that is taken, so
// an earlier copy is never overwritten.
class BackupKey {
public:
    static std::string Prefix(const std::string& key);
    // A name for a copy of `key` made now that `store` does not hold yet.
    static std::string Next(const Engine::PreferenceStore& store, const std::string& key);
};

}  // namespace Kestrune::DataPersistence
