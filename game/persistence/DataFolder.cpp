#include "game/persistence/DataFolder.h"

#include <system_error>

#include "game/services/Logger.h"

namespace Kestrune::DataPersistence {

namespace {
void ReleaseCurrent(const Engine::PreferenceStore* store) {
    if (store && &Engine::PreferenceStore::Current() == store) Engine::PreferenceStore::SetCurrent(nullptr);
}
}  // namespace

DataFolder::Stores& DataFolder::Stores::operator=(Stores&& other) noexcept {
    if (this != &other) {
        ReleaseCurrent(Preferences.get());
        Preferences = std::move(other.Preferences);
    }
    return *this;
}

DataFolder::Stores::~Stores() { ReleaseCurrent(Preferences.get()); }

std::filesystem::path DataFolder::PreferenceFile(const std::filesystem::path& dataDir) {
    return dataDir / PreferenceFileName;
}

DataFolder::Stores DataFolder::OpenStores(const std::filesystem::path& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    Stores stores;
    stores.Preferences = std::make_unique<Engine::PreferenceStore>(PreferenceFile(dataDir));
    if (const auto& error = stores.Preferences->LastOpenError()) Logger::LogError(*error);
    Engine::PreferenceStore::SetCurrent(stores.Preferences.get());
    return stores;
}

}  // namespace Kestrune::DataPersistence
