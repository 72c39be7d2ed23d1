// kestrune-save: support and test tool for the save record of a data folder. The record's key is
// the build's or the run's KESTRUNE_SECRET_KEY, else the one kept in the folder's credential store.
//   show           print the decrypted record (the stored JSON text)
//   export FILE    write it to FILE
//   import FILE    replace it with FILE after checking that the game can read it
// Close the game first: it keeps the record in memory and writes it again on the next change.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <variant>

#include "engine/prefs/CredentialStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/persistence/DataFolder.h"
#include "game/persistence/GameStateJson.h"
#include "game/persistence/SaveData.h"
#include "game/wallet/RecordKey.h"
#include "game/wallet/TextEncryptor.h"
#include "platform/DeviceInfo.h"

namespace {

using namespace Kestrune;
using DataPersistence::DataFolder;
using DataPersistence::GameStateJson;
using DataPersistence::SaveData;

constexpr int Ok = 0;
constexpr int Failed = 1;

int Fail(const std::string& message) {
    std::cerr << "kestrune-save: " << message << "\n";
    return Failed;
}

// The decrypted record, or a failure message.
struct Record {
    std::string Text;
    std::string Error;
};

// The entries of the data folder's preference file, read without opening a store: a store
// would move an unreadable file aside, and this tool only looks unless told to import.
struct Entries {
    std::map<std::string, Engine::PreferenceStore::Value> Values;
    std::string Error;
};

Entries ReadEntries(const std::filesystem::path& dataDir) {
    const auto file = DataFolder::PreferenceFile(dataDir);
    if (!std::filesystem::exists(file)) return {{}, "no preference file in " + dataDir.string()};
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) return {{}, "cannot read " + file.string()};
    try {
        return {Engine::PreferenceStore::Parse(text.str()), {}};
    } catch (const std::exception& e) {
        return {{}, "the preference file " + file.string() + " is unreadable (" + e.what() +
                        "); it was left as it is"};
    }
}

// The credential file of the data folder, read the same way. Empty when it is fine.
std::string CredentialProblem(const std::filesystem::path& dataDir) {
    try {
        (void)Engine::CredentialStore::ReadEntries(DataFolder::CredentialFile(dataDir));
        return {};
    } catch (const std::exception& e) {
        return std::string(e.what()) + "; it was left as it is";
    }
}

// Unless the build or the run gives the key, the record's key is the data folder's own.
std::string UseFolderKey(const std::filesystem::path& dataDir) {
    if (!TextEncryptor::GivenKey().empty()) return {};
    const auto file = DataFolder::CredentialFile(dataDir);
    std::map<std::string, std::string> entries;
    try {
        entries = Engine::CredentialStore::ReadEntries(file);
    } catch (const std::exception& e) {
        return std::string(e.what()) + "; it was left as it is";
    }
    const auto key = entries.find(RecordKey::CredentialName);
    if (key == entries.end() || key->second.empty())
        return "no save-record key in " + file.string() + " (was the record written with " +
               TextEncryptor::SecretKeyVariable + " set?)";
    RecordKey::Use(key->second);
    return {};
}

Record ReadRecord(const std::filesystem::path& dataDir) {
    const Entries entries = ReadEntries(dataDir);
    if (!entries.Error.empty()) return {{}, entries.Error};
    const auto entry = entries.Values.find(SaveData::Key());
    const std::string* stored = entry == entries.Values.end() ? nullptr : std::get_if<std::string>(&entry->second);
    if (!stored || stored->empty()) return {{}, "no save record in " + dataDir.string()};
    if (std::string error = UseFolderKey(dataDir); !error.empty()) return {{}, error};
    try {
        return {TextEncryptor::Decrypt(*stored), {}};
    } catch (const std::exception& e) {
        return {{}, std::string("the save record does not decrypt (") + e.what() +
                        "); was it written with another SecretKey?"};
    }
}

int Show(const std::filesystem::path& dataDir) {
    const Record record = ReadRecord(dataDir);
    if (!record.Error.empty()) return Fail(record.Error);
    std::cout << record.Text << "\n";
    return Ok;
}

int Export(const std::filesystem::path& dataDir, const std::filesystem::path& file) {
    const Record record = ReadRecord(dataDir);
    if (!record.Error.empty()) return Fail(record.Error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << record.Text;
    out.flush();
    if (!out) return Fail("cannot write " + file.string());
    std::cerr << "Exported the save record to " << file.string() << "\n";
    return Ok;
}

int Import(const std::filesystem::path& dataDir, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail("cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    std::string normalised;
    try {
        // Stored in the form the game writes; unknown keys would be dropped at the next save anyway.
        normalised = GameStateJson::Write(GameStateJson::Read(text.str()));
    } catch (const std::exception& e) {
        return Fail(file.string() + " is not a save record the game can read: " + e.what() + "\nNothing was changed.");
    }
    // Opening a store on an unreadable file would move it aside: refuse before that.
    if (std::filesystem::exists(DataFolder::PreferenceFile(dataDir)))
        if (const Entries entries = ReadEntries(dataDir); !entries.Error.empty())
            return Fail(entries.Error + "\nNothing was imported.");
    if (std::string error = CredentialProblem(dataDir); !error.empty())
        return Fail(error + "\nNothing was imported.");
    // As the game opens the folder: a folder without a record key gets one now.
    auto stores = DataFolder::OpenStores(dataDir);
    if (const auto& error = stores.Preferences->LastOpenError())
        return Fail(*error + "\nNothing was imported.");
    if (TextEncryptor::GivenKey().empty()) {
        // A record under a key that is not on disk would be lost with this process.
        const auto kept = Engine::CredentialStore::ReadEntries(DataFolder::CredentialFile(dataDir));
        if (!kept.count(RecordKey::CredentialName))
            return Fail("cannot keep the save-record key in " + DataFolder::CredentialFile(dataDir).string() +
                        " (" + stores.Credentials->LastFlushError() + ")\nNothing was imported.");
    }
    stores.Preferences->SetString(SaveData::Key(), TextEncryptor::Encrypt(normalised));
    if (!stores.Preferences->Flush())
        return Fail("cannot write " + DataFolder::PreferenceFile(dataDir).string() + "; nothing was changed");
    std::cerr << "Imported " << file.string() << " as the save record of " << dataDir.string() << "\n";
    return Ok;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Shows, exports and imports the Kestrune save record of a data folder. Close the game first."};
    app.require_subcommand(1);
    std::string dataDir;
    app.add_option("--data-dir", dataDir, "Data folder (default: the game's data folder)");
    auto* show = app.add_subcommand("show", "Print the decrypted save record as JSON");
    auto* exportCmd = app.add_subcommand("export", "Write the decrypted save record to FILE");
    auto* importCmd = app.add_subcommand("import", "Replace the save record with the JSON of FILE");
    std::string file;
    for (auto* cmd : {exportCmd, importCmd}) cmd->add_option("FILE", file, "JSON file")->required();
    for (auto* cmd : {show, exportCmd, importCmd}) cmd->fallthrough();  // --data-dir after the command too
    CLI11_PARSE(app, argc, argv);

    const std::filesystem::path dir =
        dataDir.empty() ? Platform::DeviceInfo::DataDir() : std::filesystem::path(dataDir);
    // Error reports of the game's code go to this folder's crash log, like the game's own.
    Platform::DeviceInfo::SetDataDir(dir);
    try {
        if (*show) return Show(dir);
        if (*exportCmd) return Export(dir, file);
        return Import(dir, file);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
