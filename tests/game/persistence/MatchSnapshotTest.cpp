/*
 * Changes a four-seat match in one way per table entry and checks how it fares on its way through
 * text and store. Valid states are saved, the stores reopened, and the loaded value compared with
 * the saved one. Faulty ones come mostly from editing good JSON and must be refused with a message
 * that names the fault. The seat-by-seat layout of versions 1 and 2 is covered for reading,
 * version 3 for both writing and reading. MatchSnapshot converts and checks, while
 * MatchSnapshotStore keeps the text, sets a bad one aside and deletes it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "SaveStoreFixture.h"
#include "game/persistence/MatchSnapshot.h"
#include "game/persistence/MatchSnapshotStore.h"
#include "game/persistence/SaveData.h"
#include "game/persistence/SealedEntry.h"
#include "game/services/Exception.h"
#include "rules/MatchStateText.h"

namespace Kestrune::DataPersistence {
namespace {

using Bomb = MatchSnapshot::BombState;

// A Battle match of four seats a few turns in: seat one a person, the others bots.
MatchSnapshot FourSeatMatch() {
    MatchSnapshot s;
    s.Mode = Enums::GameMode::Battle;
    s.Type = Enums::GameType::WithBot;
    s.Count = Enums::PlayersCount::Four;
    s.Color = Enums::PlayerColor::Red;
    for (int i = 0; i < 4; ++i) {
        MatchSnapshot::Seat seat;
        seat.Id = static_cast<Enums::PlayerId>(i);
        // Seats 0 to 3 get colours 1, 2, 3 and 0, so no seat's colour equals its id and a mix-up
        // of the two would show.
        seat.Color = static_cast<Enums::PlayerColor>((i + 1) % 4);
        // Seat 0 stays without a bot; seats 1 to 3 get levels 0 to 2.
        if (i > 0) seat.Bot = static_cast<Enums::BotLevel>(i - 1);
        // Cell 0 is the yard. Seat 2, for example, has pieces on 0, 5, 14 and 0, so two are on the
        // board and two are waiting.
        seat.Pieces = {{{0}, {3 + i}, {12 + i}, {0}}};
        seat.BombsLeft = 2;
        seat.Dice.Add(6, DiceRollKind::Random);
        seat.Dice.Add(i + 1, DiceRollKind::Random);
        s.Seats.push_back(seat);
    }
    s.Turn = Enums::PlayerId::Three;
    // 83.25 has an exact binary form, so comparing with == after the trip through text is sound.
    s.ClockSeconds = 83.25;
    s.FeePaid = true;
    // These words need all 64 bits: a reader that went through a double or a signed integer would
    // change them.
    s.DiceRandom = {0x0123456789abcdefull, 0xfedcba9876543210ull, 0xffffffffffffffffull, 1};
    s.MatchRandom = {7, 8, 9, 0x8000000000000000ull};
    s.BotsRandom = {11, 12, 13, 0x4000000000000000ull};
    return s;
}

class MatchSnapshotTest : public Test::SaveStoreTest {
protected:
    // Stores the text as it stands, not through MatchSnapshotStore::Save(), so a test can plant an
    // old layout or a broken one.
    void LeaveSnapshot(const std::string& text) {
        Store().SetString(MatchSnapshotStore::Key(), text);
        ASSERT_TRUE(Store().Flush());
        Restart();
    }
};

TEST_F(MatchSnapshotTest, EveryKindOfStateComesBackAsItWasAfterARestart) {
    struct Case {
        const char* name;
        std::function<void(MatchSnapshot&)> change;
    };
    // Each change is applied to a new FourSeatMatch() and must leave a state that Validate()
    // accepts, so fields that depend on each other are changed together.
    const Case cases[] = {
        {"a fresh match", [](MatchSnapshot&) {}},
        {"bombs carried, armed and laid",
         [](MatchSnapshot& s) {
             // A carried bomb is allowed in the yard; an armed one there is refused, as a later
             // test shows.
             s.Seats[0].Pieces[0].Bomb = Bomb::Carried;  // in the yard
             s.Seats[0].Pieces[1].Bomb = Bomb::Carried;
             s.Seats[1].Pieces[2].Bomb = Bomb::Armed;
             // The piece has moved on to cell 20 while its bomb stays on cell 9, so the two cells
             // must be kept apart.
             s.Seats[2].Pieces[1] = {20, Bomb::Laid, 9};
             s.Seats[3].Pieces[0] = {0, Bomb::Laid, 50};  // laid, then the piece was captured
         }},
        // A piece knocked back and still flying to its yard is kept where the move left it.
        {"a piece on its way home after a capture", [](MatchSnapshot& s) { s.Seats[1].Pieces[1].Cell = 0; }},
        {"an extra turn pending", [](MatchSnapshot& s) { s.ExtraTurnPending = true; }},
        {"the roll of a piece brought home with a six still to come",
         [](MatchSnapshot& s) {
             // A home roll can be owed only to a seat with a piece home, so the piece is put there
             // first.
             s.Seats[2].Pieces[3].Cell = MatchSnapshot::PathLength;
             s.Seats[2].HomeRollDue = true;
             s.ExtraTurnPending = true;
         }},
        {"a forced six due and a free turn taken",
         [](MatchSnapshot& s) {
             s.Seats[2].ForcedSixDue = true;
             s.Seats[2].FreeTurnTaken = true;
             s.Seats[2].Dice.Add(6, DiceRollKind::ForcedSix);
             s.Seats[0].Dice.Add(4, DiceRollKind::Chosen);
         }},
        {"the bomb of the turn under way already paid for",
         [](MatchSnapshot& s) {
             // Only the seat whose turn it is may have paid for a bomb, so the turn moves from
             // Three to One.
             s.Turn = Enums::PlayerId::One;
             s.Seats[0].BombPaid = true;
             s.Seats[0].BombsLeft = 1;
         }},
        {"skipped turns, back-off wait and scores",
         [](MatchSnapshot& s) {
             s.Seats[3].SkipTurns = 2;
             s.WaitForBackOff = true;
             s.Seats[0].Pieces[3].Cell = MatchSnapshot::PathLength;
             s.Seats[0].Score = 1;
         }},
        {"three seats of a local Classic match without the fee",
         [](MatchSnapshot& s) {
             s.Mode = Enums::GameMode::Classic;
             s.Type = Enums::GameType::Local;
             // The count must agree with the seat list, so it drops to three along with the
             // removal of the last seat.
             s.Count = Enums::PlayersCount::Three;
             s.Seats.pop_back();
             for (auto& seat : s.Seats) seat.Bot.reset();
             s.Turn = Enums::PlayerId::One;
             s.FeePaid = false;
         }},
        // Two seats play One and Three.
        {"two seats, bots of every level", [](MatchSnapshot& s) {
             s.Count = Enums::PlayersCount::Two;
             // The braces copy both seats before the old list is replaced, so the list can be
             // built from its own elements.
             s.Seats = {s.Seats[0], s.Seats[2]};
             s.Seats[0].Bot = Enums::BotLevel::Hard;
             s.Turn = Enums::PlayerId::Three;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MatchSnapshot s = FourSeatMatch();
        c.change(s);
        // Checked before saving, so a mistake in the table shows up as an invalid state and not as
        // a failed save or load.
        ASSERT_NO_THROW(MatchSnapshot::Validate(s));
        ASSERT_TRUE(MatchSnapshotStore::Save(s));
        Restart();
        ASSERT_TRUE(MatchSnapshotStore::Has());
        const auto back = MatchSnapshotStore::Load();
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, s);
        // Writing the loaded value again must give the same text, so a written field that the
        // comparison passed over would still show.
        EXPECT_EQ(MatchSnapshot::Write(*back), MatchSnapshot::Write(s));
    }
    EXPECT_TRUE(CrashReports().empty());
}

// A snapshot written before the bots had a stream of their own resumes with one seeded from
// its dice: the same one each time it is read, and not the dice's own state.
TEST_F(MatchSnapshotTest, AVersionOneSnapshotResumesWithTheBotsStreamSeededFromItsDice) {
    const MatchSnapshot now = FourSeatMatch();
    // An old snapshot is imitated by taking the version 2 layout, lowering its number and removing
    // the bots' stream.
    auto j = nlohmann::json::parse(MatchSnapshot::WriteSeatsLayout(now, 2));
    j["Version"] = 1;
    j.erase("BotsRandom");
    LeaveSnapshot(j.dump());
    const auto back = MatchSnapshotStore::Load();
    ASSERT_TRUE(back);
    // A second reading of the same text shows that the seeding depends on the text alone and not
    // on chance or time.
    const auto again = MatchSnapshot::Read(j.dump());
    EXPECT_EQ(back->BotsRandom, again.BotsRandom);
    EXPECT_NE(back->BotsRandom, (Engine::RandomSource::State{}));
    EXPECT_NE(back->BotsRandom, now.DiceRandom);
    // The bots' stream is the one field taken over from the loaded value; everything else must
    // equal the original match.
    MatchSnapshot expected = now;
    expected.BotsRandom = back->BotsRandom;
    EXPECT_EQ(*back, expected);
    EXPECT_TRUE(CrashReports().empty());
}

// Each fault in a snapshot of the seat-by-seat layout (versions 1 and 2, still read).
TEST_F(MatchSnapshotTest, AnUnreadableSnapshotIsKeptAsideReportedAndTheGameStartsFresh) {
    const std::string good = MatchSnapshot::WriteSeatsLayout(FourSeatMatch(), 2);
    // Parses the good text anew on each call, so every edited entry carries its own fault and none
    // from the entries before it.
    auto edited = [&](const std::function<void(nlohmann::json&)>& change) {
        auto j = nlohmann::json::parse(good);
        change(j);
        return j.dump();
    };
    struct Case {
        const char* name;
        std::string stored;
        const char* why;
    };
    // The last field is a piece of the expected message. It ties each entry to its own fault, so
    // being refused for another reason does not pass.
    const Case cases[] = {
        {"not JSON", "{\"Version\":1,\"Seats\":[", "not JSON"},
        {"cut short", good.substr(0, good.size() / 2), "not JSON"},
        {"a list", "[1,2,3]", "not a JSON object"},
        {"a later version", edited([](auto& j) { j["Version"] = 4; }), "version 4"},
        {"a version before the first", edited([](auto& j) { j["Version"] = 0; }), "version 0"},
        {"no version", edited([](auto& j) { j.erase("Version"); }), "\"Version\" is missing"},
        {"five pieces of one colour",
         edited([](auto& j) { j["Seats"][1]["Pieces"].push_back(j["Seats"][1]["Pieces"][0]); }), "5 pieces"},
        {"a piece beyond home", edited([](auto& j) { j["Seats"][0]["Pieces"][2]["Cell"] = 58; }), "off its path"},
        {"a piece before the yard", edited([](auto& j) { j["Seats"][2]["Pieces"][0]["Cell"] = -1; }), "off its path"},
        {"two seats of one colour", edited([](auto& j) { j["Seats"][1]["Color"] = j["Seats"][0]["Color"]; }),
         "same colour"},
        {"the turn to a seat not playing", edited([](auto& j) {
             // The second erase(2) removes what was seat 3, which slid down after the first. Seats
             // 0 and 1 remain while the turn is still at 2, and that is the fault reported.
             j["Count"] = 2;
             j["Seats"].erase(2);
             j["Seats"].erase(2);
         }), "not in the match"},
        {"seats not matching the count", edited([](auto& j) { j["Count"] = 3; }), "4 seats"},
        {"a bomb laid in the yard",
         edited([](auto& j) { j["Seats"][0]["Pieces"][0] = {{"Cell", 0}, {"Bomb", "Laid"}, {"BombCell", 0}}; }),
         "laid off its path"},
        {"a bomb armed on a piece in the yard",
         edited([](auto& j) { j["Seats"][0]["Pieces"][0]["Bomb"] = "Armed"; }), "not on the board"},
        {"an unknown bomb state", edited([](auto& j) { j["Seats"][0]["Pieces"][1]["Bomb"] = "Ticking"; }),
         "\"Bomb\""},
        {"a bomb in a Classic match", edited([](auto& j) {
             // Mode 0 is Classic. Piece 1 stands on cell 3, so an armed bomb there is wrong for
             // the mode and not for the place.
             j["Mode"] = 0;
             j["Seats"][0]["Pieces"][1]["Bomb"] = "Armed";
         }), "Classic"},
        {"a negative clock", edited([](auto& j) { j["ClockSeconds"] = -4; }), "clock"},
        {"a dice source that cannot exist", edited([](auto& j) { j["DiceRandom"] = {0, 0, 0, 0}; }), "all-zero"},
        {"no bots' stream in this version", edited([](auto& j) { j.erase("BotsRandom"); }), "\"BotsRandom\" is missing"},
        {"the roll of a homecoming owed with no piece home",
         edited([](auto& j) { j["Seats"][1]["HomeRollDue"] = true; }), "none home"},
        {"a bomb paid for by a seat whose turn it is not",
         edited([](auto& j) { j["Seats"][1]["BombPaid"] = true; }), "not its own"},
        {"a bomb paid for in a Classic match", edited([](auto& j) {
             // Seat 0 is given the turn as well, or the payment would already be wrong for not
             // being its own.
             j["Mode"] = 0;
             j["Turn"] = 0;
             j["Seats"][0]["BombPaid"] = true;
         }), "bombs in a Classic match"},
        {"every seat home", edited([](auto& j) {
             for (auto& seat : j["Seats"])
                 for (auto& p : seat["Pieces"]) p["Cell"] = MatchSnapshot::PathLength;
         }), "every seat is home"},
        {"a seat that does not play at this count", edited([](auto& j) {
             // Here the turn is moved to seat 0, so it is in order. What remains wrong is seat 1,
             // since a match of two is played by One and Three.
             j["Count"] = 2;
             j["Seats"].erase(3);
             j["Seats"].erase(2);
             j["Turn"] = 0;
         }), "does not play"},
    };
    size_t reportsBefore = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Tried first on the reader alone, which throws; the store below must turn the same fault
        // into an empty result, a backup and a report.
        EXPECT_THROW(MatchSnapshot::Read(c.stored), Exception);
        LeaveSnapshot(c.stored);

        EXPECT_FALSE(MatchSnapshotStore::Load());
        EXPECT_FALSE(MatchSnapshotStore::Has());
        const auto backup = MatchSnapshotStore::LastBackupKey();
        ASSERT_TRUE(backup);
        EXPECT_EQ(backup->rfind(MatchSnapshotStore::CorruptBackupPrefix(), 0), 0u);

        // Kept byte for byte on disk; the next start offers nothing to resume.
        Restart();
        EXPECT_EQ(Store().GetString(*backup), c.stored);
        EXPECT_FALSE(MatchSnapshotStore::Load());

        const auto reports = CrashReports();
        // Load() has run twice after the first, once before and once after the restart, and still
        // only one report was added.
        ASSERT_EQ(reports.size(), reportsBefore + 1);
        const std::string message = reports.back()["message"];
        EXPECT_NE(message.find(*backup), std::string::npos) << message;
        // The report has to carry both the backup's key and the reason, so that the kept text can
        // be found and understood.
        EXPECT_NE(message.find(c.why), std::string::npos) << message;
        reportsBefore = reports.size();
    }
}

// A version 2 snapshot of every kind of state reads as it was, is written again as version 3,
// the rules core's state with its streams and a screen part, and reads back the same.
TEST_F(MatchSnapshotTest, AVersionTwoSnapshotIsWrittenAgainAsTheCoresStateAndAScreenPart) {
    MatchSnapshot s = FourSeatMatch();
    s.Seats[0].Pieces[1] = {7, Bomb::Armed};
    s.Seats[2].Pieces[1] = {20, Bomb::Laid, 9};
    s.Seats[3].Pieces[0] = {0, Bomb::Laid, 50};
    s.Seats[2].Pieces[3].Cell = MatchSnapshot::PathLength;
    s.Seats[2].HomeRollDue = true;
    s.Seats[2].ForcedSixDue = true;
    s.Seats[1].FreeTurnTaken = true;
    s.Seats[3].SkipTurns = 3;
    s.ExtraTurnPending = true;
    s.Seats[1].DiceDesign = "dice_design_2";
    s.Seats[1].LastFace = 5;
    s.Seats[1].Face = 4;
    // This is what version 2 can give back: the three fields reset below are not in that layout,
    // so they return with these values however they were set.
    MatchSnapshot fromTwo = s;
    // Version 2 kept no looks.
    for (auto& seat : fromTwo.Seats) {
        seat.DiceDesign.clear();
        seat.LastFace = 0;
        seat.Face = -1;
    }
    LeaveSnapshot(MatchSnapshot::WriteSeatsLayout(s, 2));
    const auto two = MatchSnapshotStore::Load();
    ASSERT_TRUE(two);
    EXPECT_EQ(*two, fromTwo);

    // Written from the full state and not from the loaded one, so the reading further down also
    // proves that version 3 keeps the dice design and both faces.
    const std::string three = MatchSnapshot::Write(s);
    const auto j = nlohmann::json::parse(three);
    EXPECT_EQ(j["Version"], 3);
    const Rules::MatchState core = Rules::MatchStateText::Read(j["Rules"]);
    EXPECT_EQ(core.CurrentSeat().Id, Rules::PlayerId::Three);
    EXPECT_EQ(core.PieceOf({Rules::PlayerId::Three, 1}).Bomb, Rules::BombState::Laid);
    EXPECT_EQ(core.PieceOf({Rules::PlayerId::Three, 1}).BombCell, 9);
    EXPECT_TRUE(core.ForcedSixDue);
    // The seat layout only says that seat Three is owed a home roll. The rules state names the
    // piece, and piece 3 is the one of that seat that is home.
    EXPECT_EQ(core.LastMoved, (Rules::PieceRef{Rules::PlayerId::Three, 3}));
    EXPECT_TRUE(j["Screen"].contains("ClockSeconds"));
    // 11 is the first word FourSeatMatch() gives the bots' stream, so the streams were not
    // swapped.
    EXPECT_EQ(j["Streams"]["Bots"][0], 11);
    EXPECT_EQ(MatchSnapshot::Read(three), s);
    ASSERT_TRUE(MatchSnapshotStore::Save(*two));
    Restart();
    // Opens the stored entry itself, because Load() would accept either version and could not show
    // which one was written.
    EXPECT_EQ(nlohmann::json::parse(SealedEntry::Read(Store().Values(), MatchSnapshotStore::Key()).Text)["Version"], 3);
    EXPECT_EQ(*MatchSnapshotStore::Load(), fromTwo);
    EXPECT_TRUE(CrashReports().empty());
}

// Each fault in a version 3 snapshot is refused, saying what it is.
TEST_F(MatchSnapshotTest, AVersionThreeSnapshotThatCannotBeIsRefusedSayingWhy) {
    const std::string good = MatchSnapshot::Write(FourSeatMatch());
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> change;
        const char* why;
    };
    // In these edits nlohmann::json turns braces around pairs that start with a string into an
    // object, and {0, 0, 0, 0} into an array.
    const Case cases[] = {
        {"no rules part", [](auto& j) { j.erase("Rules"); }, "\"Rules\" is missing"},
        {"a piece beyond home", [](auto& j) { j["Rules"]["Seats"][0]["Pieces"][2]["Squares"] = 58; }, "\"Squares\" is 58"},
        {"a bomb in a Classic match",
         [](auto& j) {
             // A carried bomb is valid on any piece in a Battle match, so the mode is all that is
             // wrong.
             j["Rules"]["Settings"]["Mode"] = 0;
             j["Rules"]["Seats"][0]["Pieces"][1]["Bomb"] = "Carried";
         },
         "Classic"},
        {"an unknown bomb state", [](auto& j) { j["Rules"]["Seats"][1]["Pieces"][1]["Bomb"] = "Ticking"; }, "\"Bomb\""},
        {"a laid bomb with no cell", [](auto& j) {
             // The order is filled in, so the missing cell is the only thing that keeps this laid
             // bomb from being complete.
             auto& p = j["Rules"]["Seats"][1]["Pieces"][1];
             p["Bomb"] = "Laid";
             p["LaidOrder"] = 1;
         }, "laid on no cell"},
        {"the owed roll of a piece not home",
         [](auto& j) { j["Rules"]["HomeRollOf"] = {{"Seat", 0}, {"Piece", 0}}; }, "not home"},
        {"seats not the settings'", [](auto& j) { j["Rules"]["Seats"].erase(3); }, "4 seats lists 3"},
        {"the screen's seats not the match's", [](auto& j) { j["Screen"]["Seats"].erase(0); }, "screen's seats"},
        {"a die face that is none", [](auto& j) { j["Screen"]["Seats"][1]["LastFace"] = 7; }, "die face"},
        {"a dice stream that cannot exist", [](auto& j) { j["Streams"]["Dice"] = {0, 0, 0, 0}; }, "all-zero"},
        {"no clock", [](auto& j) { j["Screen"].erase("ClockSeconds"); }, "\"ClockSeconds\" is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto j = nlohmann::json::parse(good);
        c.change(j);
        // EXPECT_THROW would not give access to the message, which has to be searched for the
        // reason. An exception of another type leaves the block and fails the test.
        try {
            MatchSnapshot::Read(j.dump());
            ADD_FAILURE() << "read";
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
    }
}

TEST_F(MatchSnapshotTest, TheSnapshotGoesWithTheRecordItBelongsTo) {
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"leaving the match", [] { MatchSnapshotStore::Delete(); }},
        // Signing out and deleting the account both remove the local record.
        {"signing out", [] { SaveData::DeleteLocal(); }},
        {"resetting the record", [] { SaveData::Reset(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is made again in every round, because the case before may have deleted it,
        // and each action needs a record and a snapshot to work on.
        SaveData::LoadLocal();
        SaveData::SaveLocal();
        ASSERT_TRUE(MatchSnapshotStore::Save(FourSeatMatch()));
        c.act();
        // After reopening, a snapshot removed only in memory would be back.
        Restart();
        EXPECT_FALSE(MatchSnapshotStore::Has());
        EXPECT_FALSE(MatchSnapshotStore::Load());
    }
    // Nothing there to delete is no fault either.
    EXPECT_NO_THROW(MatchSnapshotStore::Delete());
    EXPECT_TRUE(CrashReports().empty());
}

}  // namespace
}  // namespace Kestrune::DataPersistence
