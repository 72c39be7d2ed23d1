// A preference file padded past what a store file may hold by one huge entry (the match
// snapshot): the player's record stays, only that entry is set aside, and the start says so.
#include <gtest/gtest.h>

#include "SaveStoreFixture.h"
#include "engine/prefs/StoreFile.h"
#include "game/persistence/MatchSnapshotStore.h"
#include "game/persistence/SaveData.h"

namespace Kestrune::DataPersistence {
namespace {

class OversizedEntryTest : public Kestrune::Test::SaveStoreTest {};

TEST_F(OversizedEntryTest, AHugeSnapshotEntryIsSetAsideAloneAndTheProgressStays) {
    SaveData::LoadLocal();
    SaveData::State().Currency.Coins = 800;
    SaveData::SaveLocal();
    Store().SetString(MatchSnapshotStore::Key(), std::string(Engine::StoreFile::MaxBytes + 4096, 'p'));
    ASSERT_TRUE(Store().Flush());
    ASSERT_GT(std::filesystem::file_size(PrefsFile()), Engine::StoreFile::MaxBytes);

    Restart();
    SaveData::LoadLocal();
    EXPECT_EQ(SaveData::State().Currency.Coins, 800);
    EXPECT_FALSE(MatchSnapshotStore::Has());
    ASSERT_TRUE(Store().CorruptCopy());
    EXPECT_GT(std::filesystem::file_size(*Store().CorruptCopy()), Engine::StoreFile::MaxBytes);
    // Reported once, naming the entry.
    const auto reports = CrashReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0]["message"].get<std::string>().find("'" + MatchSnapshotStore::Key() + "' is too large"),
              std::string::npos);

    // The next start finds a clean file with the progress in it.
    SaveData::SaveLocal();
    Restart();
    EXPECT_FALSE(Store().LastOpenError());
    SaveData::LoadLocal();
    EXPECT_EQ(SaveData::State().Currency.Coins, 800);
}

}  // namespace
}  // namespace Kestrune::DataPersistence
