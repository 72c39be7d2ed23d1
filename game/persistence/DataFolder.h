#pragma once
#include <filesystem>
#include <memory>

#include "engine/prefs/CredentialStore.h"
#include "engine/prefs/PreferenceStore.h"

namespace Kestrune::DataPersistence {

// Where the game's stores live inside the data folder, shared by the game and its tools.
class DataFolder {
public:
    static constexpr const char* PreferenceFileName = "prefs.json";
    static constexpr const char* CredentialFileName = "credentials.json";

    struct Stores {
        std::unique_ptr<Engine::PreferenceStore> Preferences;
        // Sign-in tokens and, unless the build gives one, the key of the save record.
        std::unique_ptr<Engine::CredentialStore> Credentials;

        Stores() = default;
        Stores(Stores&&) = default;
        Stores& operator=(Stores&& other) noexcept;
        // A store stops being the current one when it goes away.
        ~Stores();
    };

    static std::filesystem::path PreferenceFile(const std::filesystem::path& dataDir);
    static std::filesystem::path CredentialFile(const std::filesystem::path& dataDir);
    // Opens the stores of dataDir (creating the folder), makes them the current ones and takes
    // the save-record key from the credential store. A store file that could not be read has
    // been kept aside by the store; that is reported, as is a key that could not be kept.
    static Stores OpenStores(const std::filesystem::path& dataDir);
};

}  // namespace Kestrune::DataPersistence
