/*
 * Opens the two stores of a data folder, installs them as the current ones and withdraws them when
 * their owner goes. The returned Stores must be kept for as long as anything uses the current
 * stores or the record key.
 */
#include "game/persistence/DataFolder.h"

#include <system_error>

#include "game/services/Logger.h"
#include "game/persistence/RecordKey.h"

namespace Kestrune::DataPersistence {

namespace {
// Compares addresses, so a store that has already been replaced as the current one leaves its
// successor in place. Has to run while both stores still exist, since the key is detached through
// the credential store.
void Release(const DataFolder::Stores& stores) {
    if (const auto* p = stores.Preferences.get(); p && &Engine::PreferenceStore::Current() == p)
        Engine::PreferenceStore::SetCurrent(nullptr);
    if (const auto* c = stores.Credentials.get()) {
        RecordKey::Detach(*c);
        if (&Engine::CredentialStore::Current() == c) Engine::CredentialStore::SetCurrent(nullptr);
    }
}
}  // namespace

// In `stores = OpenStores(dir)` the new stores are already current when the old ones are released
// here. Moving the pointers keeps the stores at their addresses, so the current ones stay valid.
DataFolder::Stores& DataFolder::Stores::operator=(Stores&& other) noexcept {
    if (this != &other) {
        Release(*this);
        Preferences = std::move(other.Preferences);
        Credentials = std::move(other.Credentials);
    }
    return *this;
}

DataFolder::Stores::~Stores() { Release(*this); }

std::filesystem::path DataFolder::PreferenceFile(const std::filesystem::path& dataDir) {
    return dataDir / PreferenceFileName;
}

std::filesystem::path DataFolder::CredentialFile(const std::filesystem::path& dataDir) {
    return dataDir / CredentialFileName;
}

DataFolder::Stores DataFolder::OpenStores(const std::filesystem::path& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    Stores stores;
    stores.Preferences = std::make_unique<Engine::PreferenceStore>(PreferenceFile(dataDir));
    if (const auto& error = stores.Preferences->LastOpenError()) Logger::LogError(*error);
    Engine::PreferenceStore::SetCurrent(stores.Preferences.get());
    stores.Credentials = std::make_unique<Engine::CredentialStore>(CredentialFile(dataDir));
    if (const auto& error = stores.Credentials->LastOpenError()) Logger::LogError(*error);
    Engine::CredentialStore::SetCurrent(stores.Credentials.get());
    // Before anything reads the record: it is encrypted with this folder's key.
    if (std::string problem = RecordKey::Attach(*stores.Credentials); !problem.empty())
        Logger::LogError(problem);
    return stores;
}

}  // namespace Kestrune::DataPersistence
