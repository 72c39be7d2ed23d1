/*
 * Runs the save tool as a child process on the test's data folder and hands back its exit code and
 * output. SetUp() locates the tool and makes a scratch folder inside the data folder, Write() puts
 * input files there, and SaveSample() stores a record through the game's own code for the tool to
 * read.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "SaveStoreFixture.h"
#include "game/persistence/GameStateJson.h"
#include "game/persistence/SaveData.h"

namespace Kestrune::DataPersistence {

// kestrune-save run as a separate process on the data folder of a SaveStoreTest.
class SaveToolTest : public Kestrune::Test::SaveStoreTest {
protected:
    void SetUp() override {
        SaveStoreTest::SetUp();
        const char* bin = std::getenv("KESTRUNE_TEST_BIN_DIR");
        m_Tool = std::filesystem::path(bin ? bin : ".") / "app" / "kestrune-save" / "kestrune-save";
        // A fatal failure in SetUp() keeps gtest from running the test body.
        ASSERT_TRUE(std::filesystem::exists(m_Tool)) << m_Tool << " is not built";
        m_Scratch = m_Dir / "scratch";
        std::filesystem::create_directories(m_Scratch);
    }
    Kestrune::Test::ChildResult Tool(std::vector<std::string> args) {
        args.insert(args.begin(), m_Tool.string());
        args.push_back("--data-dir");
        args.push_back(m_Dir.string());
        return Kestrune::Test::RunChild(std::move(args), m_Scratch);
    }
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const auto path = m_Scratch / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string SaveSample(int coins) {
        SaveData::LoadLocal();
        SaveData::State().Currency.Coins = coins;
        SaveData::SaveLocal();
        // Taken after the save, which changes LastSaved.
        return GameStateJson::Write(SaveData::State());
    }

    std::filesystem::path m_Tool, m_Scratch;
};

}  // namespace Kestrune::DataPersistence
