#pragma once
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "engine/prefs/PreferenceStore.h"
#include "game/persistence/DataFolder.h"
#include "platform/DeviceInfo.h"

// A player data folder of the benchmark's own, with the game's real stores open on it, removed
// afterwards. KESTRUNE_BENCH_DIR picks where (default: the system temp folder), so a benchmark
// can be pointed at the disk it is about.
class BenchDataFolder {
public:
    BenchDataFolder() {
        const char* base = std::getenv("KESTRUNE_BENCH_DIR");
        std::random_device rd;
        m_Dir = std::filesystem::path(base && *base ? base : std::filesystem::temp_directory_path().c_str()) /
                ("kestrune-bench-" + std::to_string(rd()));
        Kestrune::Platform::DeviceInfo::SetDataDir(m_Dir);
        m_Stores = Kestrune::DataPersistence::DataFolder::OpenStores(m_Dir);
    }
    ~BenchDataFolder() {
        m_Stores = {};
        std::error_code ec;
        std::filesystem::remove_all(m_Dir, ec);
    }
    BenchDataFolder(const BenchDataFolder&) = delete;
    BenchDataFolder& operator=(const BenchDataFolder&) = delete;

    Kestrune::Engine::PreferenceStore& Preferences() { return *m_Stores.Preferences; }

private:
    std::filesystem::path m_Dir;
    Kestrune::DataPersistence::DataFolder::Stores m_Stores;
};
