// kestrune-save: support and test tool for the save record of a data folder. The record's key is
// the build's or the run's KESTRUNE_SECRET_KEY, else the one kept in the folder's credential store.
//   show           print the decrypted record (the stored JSON text), or why the game would keep
//                  it aside (then exiting with 1), reading it exactly as the game's loader does
//   export FILE    write it to FILE
//   import FILE    replace it with FILE after checking that the game can read it and that every
//                  value is within what the game allows
// Close the game first: it keeps the record in memory and writes it again on the next change.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <variant>

#include "engine/prefs/CredentialStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/StoreFile.h"
#include "game/persistence/DataFolder.h"
#include "game/persistence/GameStateJson.h"
#include "game/persistence/RecordLimits.h"
#include "game/persistence/SaveData.h"
#include "game/persistence/SealedEntry.h"
#include "game/persistence/StoredRecord.h"
#include "game/persistence/RecordKey.h"
#include "game/persistence/TextEncryptor.h"
#include "platform/DeviceInfo.h"

namespace {

using namespace Kestrune;
using DataPersistence::DataFolder;
using DataPersistence::GameState;
using DataPersistence::GameStateJson;
using DataPersistence::RecordLimits;
using DataPersistence::SaveData;
using DataPersistence::StoredRecord;

constexpr int Ok = 0;
constexpr int Failed = 1;

int Fail(const std::string& message) {
    std::cerr << "kestrune-save: " << message << "\n";
    return Failed;
}

// The entries of the data folder's preference file, read as the game's store reads them but
// without opening a store: a store would move an unreadable file aside, and this tool only looks
// unless told to import.
struct Entries {
    std::map<std::string, Engine::PreferenceStore::Value> Values;
    std::string Error;
};

std::string Unreadable(const std::filesystem::path& file, const std::string& problem) {
    return "the preference file " + file.string() + " is unreadable (" + problem + "); it was left as it is";
}

Entries ReadEntries(const std::filesystem::path& dataDir) {
    const auto file = DataFolder::PreferenceFile(dataDir);
    Engine::PreferenceStore::FileContents contents = Engine::PreferenceStore::ReadFile(file);
    if (!contents.Exists) return {{}, "no preference file in " + dataDir.string()};
    if (contents.Problem) return {{}, Unreadable(file, *contents.Problem)};
    return {std::move(contents.Values), {}};
}

// The stored record as the game's loader reads it, or why there is none to show.
struct Record {
    StoredRecord::Reading Reading;
    std::string Error;
};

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
    Entries entries = ReadEntries(dataDir);
    if (!entries.Error.empty()) return {{}, entries.Error};
    const auto entry = entries.Values.find(SaveData::Key());
    const std::string* stored = entry == entries.Values.end() ? nullptr : std::get_if<std::string>(&entry->second);
    if (!stored || stored->empty()) return {{}, "no save record in " + dataDir.string()};
    if (std::string error = UseFolderKey(dataDir); !error.empty()) return {{}, error};
    Record record{StoredRecord::ReadEntry(entries.Values, SaveData::Key()), {}};
    if (!record.Reading.Present) record.Error = "no save record in " + dataDir.string();
    return record;
}

// What the game would say on loading: why it keeps the record aside, or nothing.
std::string KeptAsideBecause(const StoredRecord::Reading& reading) {
    if (reading.State) return {};
    if (!reading.Decrypts) {
        return "the save record does not decrypt (" + reading.Problem + "); was it written with another SecretKey?";
    }
    return "the game would keep this save record aside and start from a new state: " + reading.Problem;
}

void TellClamps(const StoredRecord::Reading& reading) {
    if (reading.Clamped.empty()) return;
    std::cerr << "kestrune-save: the game brings values of this record into range when it loads it: "
              << RecordLimits::Describe(reading.Clamped) << "\n";
}

int Show(const std::filesystem::path& dataDir) {
    const Record record = ReadRecord(dataDir);
    if (!record.Error.empty()) return Fail(record.Error);
    if (std::string why = KeptAsideBecause(record.Reading); !why.empty()) return Fail(why);
    std::cout << record.Reading.Json << "\n";
    TellClamps(record.Reading);
    return Ok;
}

int Export(const std::filesystem::path& dataDir, const std::filesystem::path& file) {
    const Record record = ReadRecord(dataDir);
    if (!record.Error.empty()) return Fail(record.Error);
    if (!record.Reading.Decrypts) return Fail(KeptAsideBecause(record.Reading));
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << record.Reading.Json;
    out.flush();
    if (!out) return Fail("cannot write " + file.string());
    std::cerr << "Exported the save record to " << file.string() << "\n";
    // Written all the same, so it can be mended and imported again.
    if (std::string why = KeptAsideBecause(record.Reading); !why.empty()) std::cerr << "kestrune-save: " << why << "\n";
    TellClamps(record.Reading);
    return Ok;
}

int Import(const std::filesystem::path& dataDir, const std::filesystem::path& file) {
    // Read as the stores read theirs: a pipe or a device in its place is refused, not waited on.
    const Engine::StoreFile::ReadResult read = Engine::StoreFile::Read(file);
    if (!read.Exists) return Fail("cannot read " + file.string() + ": there is no such file");
    if (!read.Content) return Fail("cannot read " + file.string() + ": " + read.Error);
    std::string normalised;
    try {
        const GameState state = GameStateJson::Read(*read.Content);
        // The game would load such values only after bringing them into range: an import that
        // changed what it was given would be no import.
        if (const auto outside = RecordLimits::Check(state); !outside.empty()) {
            return Fail(file.string() + " holds values the game does not allow: " + RecordLimits::Describe(outside) +
                        "\nNothing was changed.");
        }
        // Stored in the form the game writes; unknown keys would be dropped at the next save anyway.
        normalised = GameStateJson::Write(state);
    } catch (const std::exception& e) {
        return Fail(file.string() + " is not a save record the game can read: " + e.what() + "\nNothing was changed.");
    }
    // Opening a store on an unreadable file would move it aside: refuse before that.
    const auto prefsFile = DataFolder::PreferenceFile(dataDir);
    if (const auto contents = Engine::PreferenceStore::ReadFile(prefsFile); contents.Problem)
        return Fail(Unreadable(prefsFile, *contents.Problem) + "\nNothing was imported.");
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
    DataPersistence::SealedEntry::Write(*stores.Preferences, SaveData::Key(), TextEncryptor::Encrypt(normalised));
    if (!stores.Preferences->Flush()) return Fail("cannot write " + prefsFile.string() + "; nothing was changed");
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
