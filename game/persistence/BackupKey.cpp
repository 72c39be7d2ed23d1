/*
 * Builds the store key for a set-aside copy from the original key, a marker and the current UTC
 * time, then probes the store until the name is free.
 */
#include "game/persistence/BackupKey.h"

#include <algorithm>
#include <chrono>

#include "engine/prefs/PreferenceStore.h"
#include "game/persistence/DateTime.h"

namespace Kestrune::DataPersistence {

std::string BackupKey::Prefix(const std::string& key) { return key + ".corrupt-"; }

std::string BackupKey::Next(const Engine::PreferenceStore& store, const std::string& key) {
    const auto now = std::chrono::time_point_cast<DateTime::Ticks>(std::chrono::system_clock::now());
    std::string stamp = DateTime::FromUtc(now).ToIso8601();  // 2024-05-01T10:20:30.1234567Z
    std::erase(stamp, '-');
    std::erase(stamp, ':');
    const std::string base = Prefix(key) + stamp;
    std::string name = base;
    // The first clash gets "-2". Nothing is reserved here, so two calls without a write in between
    // can return the same name.
    for (int n = 2; store.HasKey(name); ++n) name = base + "-" + std::to_string(n);
    return name;
}

}  // namespace Kestrune::DataPersistence
