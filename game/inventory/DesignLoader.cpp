/*
 * Turns a folder of JSON files into a list of designs. Each public loader passes its folder, a
 * word for the log and the matching DesignReader function to one shared template, which lists the
 * files, parses each, has it read and collects the results. Errors travel as exceptions from
 * parsing and reading up to the loop, which logs them and goes on with the next file.
 */
#include "game/inventory/DesignLoader.h"

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/AssetFolder.h"
#include "game/inventory/DesignReader.h"
#include "game/services/Exception.h"
#include "game/services/Logger.h"

namespace Kestrune::Inventory {

namespace fs = std::filesystem;
using namespace Scriptables;

namespace {

// Throws messages without the file's name, since Load puts the name in front. The size is checked
// before opening: exactly 1048576 bytes still passes, one more is refused.
nlohmann::json ReadJson(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) throw Exception("cannot read: " + ec.message());
    if (size > DesignLoader::MaxFileBytes) throw Exception("is larger than a design can be (" + std::to_string(size) + " bytes)");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Exception("cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {
        throw Exception(std::string("is not valid JSON: ") + e.what());
    }
}

template <typename T>
DesignLoader::List<T> Load(const fs::path& folder, const char* kind,
                           const std::function<std::shared_ptr<T>(const nlohmann::json&)>& read) {
    DesignLoader::List<T> designs;
    std::error_code ec;
    // With the error code, a folder that is missing or can't be examined gives an empty list
    // instead of an exception.
    if (!fs::is_directory(folder, ec)) {
        Logger::LogError(std::string("no ") + kind + " design folder at " + folder.string());
        return designs;
    }
    std::set<std::string> ids;
    for (const fs::path& file : Platform::AssetFolder::List(folder, ".json")) {
        try {
            std::shared_ptr<T> design = read(ReadJson(file));
            // The first file in list order keeps the id. The test needs a finished design, so a
            // duplicate has been fully read by then.
            if (!ids.insert(design->Id).second) {
                Logger::LogError(std::string(kind) + " design " + file.string() + ": id \"" + design->Id +
                                 "\" is already taken by an earlier file; left out");
                continue;
            }
            designs.push_back(std::move(design));
        } catch (const std::exception& e) {
            // Caught inside the loop, so one bad file costs only its own design.
            Exception report(std::string(kind) + " design " + file.string() + ": " + e.what() + "; left out", "Inventory",
                             "DesignLoader.Load");
            Logger::LogException(report);
        }
    }
    Logger::Log("loaded " + std::to_string(designs.size()) + " " + kind + " designs from " + folder.string());
    return designs;
}

}  // namespace

DesignLoader::List<BoardSettingsScriptable> DesignLoader::LoadBoards(const fs::path& folder) {
    return Load<BoardSettingsScriptable>(folder, "board", &DesignReader::ReadBoard);
}

DesignLoader::List<PieceSettingsScriptable> DesignLoader::LoadPieces(const fs::path& folder) {
    return Load<PieceSettingsScriptable>(folder, "piece", &DesignReader::ReadPiece);
}

DesignLoader::List<DiceSettingsScriptable> DesignLoader::LoadDices(const fs::path& folder) {
    return Load<DiceSettingsScriptable>(folder, "dice", &DesignReader::ReadDice);
}

}  // namespace Kestrune::Inventory
