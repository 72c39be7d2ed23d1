#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/AssetFolder.h"
#include "game/inventory/BoardManager.h"
#include "game/inventory/DiceManager.h"
#include "game/inventory/PieceManager.h"
#include "game/persistence/SaveStoreFixture.h"

namespace Kestrune::Test {

// The assets folder of the source tree, where the shipped designs live.
inline std::filesystem::path ShippedAssets() {
    if (const char* src = std::getenv("KESTRUNE_SOURCE_DIR"); src && *src) return std::filesystem::path(src) / "assets";
    return Platform::AssetFolder::Searched();
}

inline nlohmann::json ShippedDesign(const std::string& folder, const std::string& id) {
    std::ifstream in(ShippedAssets() / "designs" / folder / (id + ".json"));
    return nlohmann::json::parse(in);
}

// A save store of the test's own and an assets folder of its own (empty design folders), made
// current; the design lists load from it on first use and go with the test's session.
class DesignTest : public SaveStoreTest {
protected:
    void SetUp() override {
        SaveStoreTest::SetUp();
        m_Assets = m_Dir / "assets";
        for (const char* kind : {"Boards", "Pieces", "Dices"}) std::filesystem::create_directories(m_Assets / "designs" / kind);
        Platform::AssetFolder::SetRoot(m_Assets);
    }
    void TearDown() override {
        Platform::AssetFolder::SetRoot({});
        SaveStoreTest::TearDown();
    }

    std::filesystem::path Folder(const std::string& kind) const { return m_Assets / "designs" / kind; }
    void Write(const std::string& kind, const std::string& file, const std::string& text) const {
        std::ofstream(Folder(kind) / file, std::ios::binary) << text;
    }
    void WriteJson(const std::string& kind, const std::string& file, const nlohmann::json& json) const {
        Write(kind, file, json.dump(2));
    }
    // The crash reports made so far, as one text to search.
    std::string Reports() const {
        std::string all;
        for (const auto& r : CrashReports()) all += r.dump() + "\n";
        return all;
    }

    std::filesystem::path m_Assets;
};

}  // namespace Kestrune::Test
