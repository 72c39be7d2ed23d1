#include "game/persistence/StoreFlush.h"

#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "game/services/Logger.h"

namespace Kestrune::DataPersistence {

bool StoreFlush::OrReport(const char* what) {
    Engine::PreferenceStore& store = Engine::PreferenceStore::Current();
    if (store.Flush()) return true;
    Logger::LogError(std::string("Could not write ") + what + " to disk (" + store.LastFlushError() + ")");
    return false;
}

}  // namespace Kestrune::DataPersistence
