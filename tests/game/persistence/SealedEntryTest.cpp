// The save record and the match snapshot carry a seal made with the record key: an entry edited
// outside the game is set aside and reported, never loaded or resumed; one written before seals
// were made is taken once and sealed.
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include <nlohmann/json.hpp>

#include "SaveStoreFixture.h"
#include "game/persistence/GameStateJson.h"
#include "game/persistence/MatchSnapshot.h"
#include "game/persistence/MatchSnapshotStore.h"
#include "game/persistence/SaveData.h"
#include "game/persistence/SealedEntry.h"
#include "game/persistence/TextEncryptor.h"

namespace Kestrune::DataPersistence {
namespace {

// A match against three bots a few moves in: seat one the person, one piece of each seat out.
MatchSnapshot MatchUnderWay() {
    // The values are fixed, so two calls give equal snapshots and the tests can compare what Load
    // returns with a fresh call. Seat 0 keeps the default Bot, which marks the person. The first
    // piece of seat i stands at 5 + i, so the four seats hold 5, 6, 7 and 8 and a mix-up between
    // seats would show.
    MatchSnapshot s;
    s.Type = Enums::GameType::WithBot;
    s.Count = Enums::PlayersCount::Four;
    for (int i = 0; i < 4; ++i) {
        MatchSnapshot::Seat seat;
        seat.Id = static_cast<Enums::PlayerId>(i);
        seat.Color = static_cast<Enums::PlayerColor>(i);
        if (i > 0) seat.Bot = Enums::BotLevel::Easy;
        seat.Pieces = {{{5 + i}, {0}, {0}, {0}}};
        s.Seats.push_back(seat);
    }
    s.DiceRandom = {1, 2, 3, 4};
    s.MatchRandom = {5, 6, 7, 8};
    s.BotsRandom = {9, 10, 11, 12};
    return s;
}

// Declared ahead because ThreePiecesSetHome calls it before its definition.
std::string WithoutSeal(const std::string& stored);

// Finding 4: three of the person's pieces set home by hand, keeping whatever seal there was.
std::string ThreePiecesSetHome(const std::string& stored) {
    // The seal has to come off before parsing, since the stored entry is JSON only after it. An
    // entry without a seal passes through unchanged.
    const std::string text = WithoutSeal(stored);
    nlohmann::json j = nlohmann::json::parse(text);
    auto& pieces = j["Rules"]["Seats"][0]["Pieces"];
    for (int i = 1; i <= 3; ++i) pieces[i]["Squares"] = MatchSnapshot::PathLength;
    // Reading the edited text directly proves it is still a well-formed snapshot. Without this
    // check a refusal could come from broken JSON and say nothing about the seal.
    EXPECT_EQ(MatchSnapshot::Read(j.dump()).Seats[0].Pieces[3].Cell, MatchSnapshot::PathLength)
        << "the edit must be one the game would otherwise resume";
    // The difference in length is the length of the seal: 68 characters for a sealed entry, 0 for
    // an unsealed one. The old prefix therefore goes back unchanged in front of the edited text.
    return stored.substr(0, stored.size() - text.size()) + j.dump();
}

// A seal is "s1.", 64 lowercase hex digits and a dot: 3 + 64 + 1 = 68 characters, the number the
// tests cut at with substr(0, 68).
std::string WithoutSeal(const std::string& stored) { return std::regex_replace(stored, std::regex("^s1\\.[0-9a-f]{64}\\."), ""); }

class SealedEntryTest : public Test::SaveStoreTest {
protected:
    // Puts the text in as an edit from outside would, past the code that makes seals, and flushes
    // it before the restart. A failed ASSERT here leaves only this helper, so the calling test
    // still runs on.
    void Leave(const std::string& key, const std::string& text) {
        Store().SetString(key, text);
        ASSERT_TRUE(Store().Flush());
        Restart();
    }
    size_t ReportsSaying(const std::string& words) {
        size_t count = 0;
        // Each match adds true as 1. A report without a message counts as empty text, so it adds
        // nothing.
        for (const auto& r : CrashReports()) count += r.value("message", "").find(words) != std::string::npos;
        return count;
    }
};

TEST_F(SealedEntryTest, AnEditedSnapshotIsSetAsideReportedAndNeverResumed) {
    struct Case {
        const char* Name;
        std::function<std::string(const std::string& stored)> Edit;
    };
    // The three edits cover a seal that no longer fits its text, a missing seal on an entry that
    // Save has already sealed, and a well-formed seal made for "{}" in front of an unedited
    // snapshot.
    const Case cases[] = {
        {"three pieces set home, seal kept", [](const std::string& s) { return ThreePiecesSetHome(s); }},
        {"three pieces set home, seal removed", [](const std::string& s) { return WithoutSeal(ThreePiecesSetHome(s)); }},
        {"the seal of another text", [](const std::string& s) { return SealedEntry::Sealed("{}").substr(0, 68) + WithoutSeal(s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(MatchSnapshotStore::Save(MatchUnderWay()));
        const std::string edited = c.Edit(Store().GetString(MatchSnapshotStore::Key()));
        Leave(MatchSnapshotStore::Key(), edited);
        // Reports pile up over the cases, so the count is taken just before Load and must grow by
        // exactly one.
        const size_t before = ReportsSaying("changed outside the game");

        EXPECT_FALSE(MatchSnapshotStore::Load());
        EXPECT_FALSE(MatchSnapshotStore::Has());
        ASSERT_TRUE(MatchSnapshotStore::LastBackupKey());
        EXPECT_EQ(Store().GetString(*MatchSnapshotStore::LastBackupKey()), edited);
        EXPECT_EQ(ReportsSaying("changed outside the game"), before + 1);
    }
    // The game's own snapshot still resumes.
    ASSERT_TRUE(MatchSnapshotStore::Save(MatchUnderWay()));
    Restart();
    EXPECT_EQ(MatchSnapshotStore::Load(), MatchUnderWay());
}

TEST_F(SealedEntryTest, AnEditedRecordIsKeptAsideAndTheGameStartsFresh) {
    SaveData::LoadLocal();
    // Three amounts tell the outcomes apart: 800 is the honest record, 999999 the forged one and
    // 500 a fresh start.
    SaveData::State().Currency.Coins = 800;
    SaveData::SaveLocal();
    const std::string stored = Store().GetString(SaveData::Key());
    // The record is encrypted first and sealed afterwards, so the seal comes off before
    // decrypting. The forged text is encrypted again with the game's own key and would decrypt and
    // parse, which leaves the seal as the one thing that can give it away.
    GameState richer = GameStateJson::Read(TextEncryptor::Decrypt(WithoutSeal(stored)));
    richer.Currency.Coins = 999999;
    const std::string forged = TextEncryptor::Encrypt(GameStateJson::Write(richer));
    for (const std::string& edited : {stored.substr(0, 68) + forged, forged}) {
        SCOPED_TRACE(edited.substr(0, 3) == "s1." ? "seal kept" : "seal removed");
        Leave(SaveData::Key(), edited);
        const auto backup = SaveData::LoadOnStartup();
        ASSERT_TRUE(backup);
        EXPECT_EQ(Store().GetString(*backup), edited);
        EXPECT_EQ(SaveData::State().Currency.Coins, 500);
        EXPECT_NE(CrashReports().back().value("message", "").find("changed outside the game"), std::string::npos);
    }
}

// An older build's entries: taken once, sealed at once, so a later unsealed text is refused.
TEST_F(SealedEntryTest, EntriesWrittenBeforeSealsAreTakenOnceAndSealed) {
    GameState old;
    old.Currency.Coins = 800;
    const std::string oldRecord = TextEncryptor::Encrypt(GameStateJson::Write(old));
    const std::string oldSnapshot = MatchSnapshot::Write(MatchUnderWay());
    // Both entries go straight into the store without a seal. The flush inside Leave writes the
    // two together.
    Store().SetString(SaveData::Key(), oldRecord);
    Leave(MatchSnapshotStore::Key(), oldSnapshot);

    EXPECT_FALSE(SaveData::LoadOnStartup());
    EXPECT_EQ(SaveData::State().Currency.Coins, 800);
    EXPECT_EQ(MatchSnapshotStore::Load(), MatchUnderWay());
    // Restarting before the check shows that the new seals were stored, not just held in memory.
    Restart();
    for (const std::string& key : {SaveData::Key(), MatchSnapshotStore::Key()}) {
        EXPECT_EQ(SealedEntry::Read(Store().Values(), key).State, SealedEntry::Seal::Valid) << key;
    }

    // The same unsealed texts again: no longer taken.
    Store().SetString(SaveData::Key(), oldRecord);
    Leave(MatchSnapshotStore::Key(), oldSnapshot);
    // LoadOnStartup now returns a backup key, where the first load of the same text returned none.
    // The coins fall back to 500 instead of 800.
    EXPECT_TRUE(SaveData::LoadOnStartup());
    EXPECT_EQ(SaveData::State().Currency.Coins, 500);
    EXPECT_FALSE(MatchSnapshotStore::Load());
}

}  // namespace
}  // namespace Kestrune::DataPersistence
