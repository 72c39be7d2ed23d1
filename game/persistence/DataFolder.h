#pragma once
#include <filesystem>
#include <memory>

#include "engine/prefs/PreferenceStore.h"

namespace Kestrune::DataPersistence {

// Where the game's stores live inside the data folder, shared by the game and its tools.
class DataFolder {
public:
    static constexpr const char* PreferenceFileName = "prefs.json";

    struct Stores {
        std::unique_ptr<Engine::PreferenceStore> Preferences;

        Stores() = default;
        Stores(Stores&&) = default;
        Stores& operator=(Stores&& other) noexcept;
        // A store stops being the current one when it goes away.
        ~Stores();
    };

    static std::filesystem::path PreferenceFile(const std::filesystem::path& dataDir);
    // Opens the stores of dataDir (creating the folder) and makes them the current ones. A
    // store file that could not be read has been kept aside by the store; that is reported.
    static Stores OpenStores(const std::filesystem::path& dataDir);
};

}  // namespace Kestrune::DataPersistence
