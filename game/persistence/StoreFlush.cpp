#include "game/persistence/StoreFlush.h"

#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "game/services/Logger.h"
#include "platform/CrashSink.h"

namespace Kestrune::DataPersistence {

bool StoreFlush::OrReport(const char* what) {
    Engine::PreferenceStore& store = Engine::PreferenceStore::Current();
    if (store.Flush()) {
        // The disk took the store: the crash reports that waited for room go out now.
        Platform::CrashSink::WriteWaiting();
        return true;
    }
    Logger::LogError(std::string("Could not write ") + what + " to disk (" + store.LastFlushError() + ")");
    return false;
}

}  // namespace Kestrune::DataPersistence
