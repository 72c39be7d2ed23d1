/*
 * Checks how a game state becomes JSON text and comes back: the exact text written, equality after
 * a round trip, tolerance for missing or unknown keys, and an Exception for values that do not
 * fit. Sample supplies the filled-in state for the exact text and the round trip. Reading starts
 * from the values of a new state and replaces what the text provides, so the defaults checked in
 * the last test are also what incomplete records fall back on.
 */
#include "game/persistence/GameStateJson.h"

#include <gtest/gtest.h>

#include "game/battle/Bomb.h"
#include "game/match/Board.h"
#include "game/match/Dice.h"
#include "game/match/Piece.h"
#include "game/services/Exception.h"

namespace Kestrune::DataPersistence {
namespace {

using namespace std::chrono;

// The expected text in WritesTheExactCompactForm spells out these values, so the two must change
// together. The active piece and dice are left at their defaults.
GameState Sample() {
    GameState s;
    // Covers both a letter outside ASCII, which is written as it is, and quotes, which must be
    // escaped.
    s.Player.Name = "Zoë \"Z\"";
    s.Player.TotalEarnings = 1450;
    s.Player.TotalGames = 8;
    s.Player.GameWins = 7;
    s.Player.Player2Wins = 1;
    s.Player.Player3Wins = 0;
    s.Player.Player4Wins = 0;
    s.Player.PawnCaptures = 12;
    s.Player.WinStreak = 3;
    s.Player.XP = 42;
    s.Currency = CurrencyData(980, 15);
    s.ActiveBoardId = "board_design_1";
    s.Inventory = {Bomb::Create(6), Board::Create()};
    // 08:05:07 UTC plus 1200000 ticks, which is 0.12 seconds. Written with the offset of 60
    // minutes it reads 09:05:07.12+01:00, and as UTC 08:05:07.12Z.
    const DateTime::UtcTime at(duration_cast<DateTime::Ticks>(sys_days{2024y / March / 9}.time_since_epoch() + 8h +
                                                             5min + 7s) +
                               DateTime::Ticks(1200000));
    s.LastSaved = DateTime::FromLocal(at, 60);
    s.LastLogin = DateTime::FromUtc(at);
    s.DiceRolls.Random = {11, 12, 13, 14, 15, 16};
    s.DiceRolls.ForcedSixes = 2;
    s.DiceRolls.Chosen = {0, 0, 1, 0, 0, 3};
    return s;
}

// The exact stored text: backend and old files depend on key order, integers and time form.
TEST(GameStateJsonTest, WritesTheExactCompactForm) {
    // The raw strings join into one line without spaces between the parts. Inside them, \" is a
    // backslash and a quote, just as the JSON holds it.
    EXPECT_EQ(GameStateJson::Write(Sample()),
              R"({"Player":{"Name":"Zoë \"Z\"","TotalEarnings":1450,"TotalGames":8,"GameWins":7,"Player2Wins":1,)"
              R"("Player3Wins":0,"Player4Wins":0,"PawnCaptures":12,"WinStreak":3,"XP":42},)"
              R"("Currency":{"Coins":980,"Gems":15},"ActiveBoardId":"board_design_1",)"
              R"("ActivePieceId":"piece_design_0","ActiveDiceId":"dice_design_0",)"
              R"("Inventory":[{"Id":"bomb_0","Name":"Bomb","Count":6,"Cost":50,"CurrencyKey":"CN","Class":"Bomb"},)"
              R"({"Id":"board_design_0","Name":"Board 0","Count":1,"Cost":0,"CurrencyKey":"GM","Class":"Board"}],)"
              R"("LastSaved":"2024-03-09T09:05:07.12+01:00","LastLogin":"2024-03-09T08:05:07.12Z",)"
              R"("DiceRolls":{"Random":[11,12,13,14,15,16],"ForcedSixes":2,"Chosen":[0,0,1,0,0,3]}})");
}

TEST(GameStateJsonTest, ReadsBackWhatItWrites) {
    const GameState s = Sample();
    const GameState back = GameStateJson::Read(GameStateJson::Write(s));
    EXPECT_EQ(back, s);
    EXPECT_EQ(back.LastSaved.Kind(), DateTimeKind::Local);
    EXPECT_EQ(back.LastLogin.Kind(), DateTimeKind::Utc);
}

TEST(GameStateJsonTest, MissingKeysKeepNewStateValuesAndUnknownKeysAreIgnored) {
    const GameState fresh;
    struct Case {
        const char* text;
        int coins, gems, wins, xp;
        const char* board;
        size_t items;
    };
    // Defaults are filled in key by key, also inside an object: a record with Gems alone keeps the
    // 500 coins. A null counts as a missing key, while an empty list is a real value, so
    // "Inventory":[] gives no items and "Inventory":null gives the four defaults.
    const Case cases[] = {
        {"{}", 500, 0, 0, 0, "board_design_0", 4},
        {R"({"Currency":{"Gems":9}})", 500, 9, 0, 0, "board_design_0", 4},
        {R"({"Player":{"GameWins":3,"WinPercentage":99,"Nickname":"x"},"Extra":[1,2],"Currency":null})", 500, 0, 3, 0,
         "board_design_0", 4},
        {R"({"ActiveBoardId":"board_design_1","Player":{"XP":5,"Stats":{"deep":{}}}})", 500, 0, 0, 5, "board_design_1",
         4},
        {R"({"Inventory":[]})", 500, 0, 0, 0, "board_design_0", 0},
        {R"({"Inventory":null,"LastSaved":null})", 500, 0, 0, 0, "board_design_0", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const GameState s = GameStateJson::Read(c.text);
        EXPECT_EQ(s.Currency.Coins, c.coins);
        EXPECT_EQ(s.Currency.Gems, c.gems);
        EXPECT_EQ(s.Player.GameWins, c.wins);
        EXPECT_EQ(s.Player.XP, c.xp);
        // Compared with a second new state, so the default name has to be the same for both.
        EXPECT_EQ(s.Player.Name, fresh.Player.Name);
        EXPECT_EQ(s.ActiveBoardId, c.board);
        EXPECT_EQ(s.ActiveDiceId, "dice_design_0");
        EXPECT_EQ(s.Inventory.size(), c.items);
        // The count alone would not tell the defaults from four other items.
        if (c.items == 4) {
            EXPECT_EQ(s.Inventory, fresh.Inventory);
        }
        // None of these records knows the lifetime dice counts: they read as zero.
        EXPECT_EQ(s.DiceRolls, DiceFaceCounts{});
    }
}

// Records written before the dice were counted lack "DiceRolls"; one that has it may lack parts.
TEST(GameStateJsonTest, LifetimeDiceCountsAreOptionalAndReadPartByPart) {
    const std::string old =
        R"({"Player":{"Name":"Ana","GameWins":4},"Currency":{"Coins":700,"Gems":3},"ActiveBoardId":"board_design_1",)"
        R"("Inventory":[{"Id":"bomb_0","Name":"Bomb","Count":2,"Cost":50,"CurrencyKey":"CN","Class":"Bomb"}],)"
        R"("LastSaved":"2024-03-09T09:05:07+01:00","LastLogin":"2024-03-09T08:05:07Z"})";
    const GameState before = GameStateJson::Read(old);
    EXPECT_EQ(before.DiceRolls, DiceFaceCounts{});
    EXPECT_EQ(before.Player.GameWins, 4);
    EXPECT_EQ(before.Currency.Coins, 700);
    // Written again, the record gains the key with zero counts and keeps everything else.
    const GameState again = GameStateJson::Read(GameStateJson::Write(before));
    // Equality covers the whole state, so this also shows that the defaults filled in for absent
    // keys survive being written out.
    EXPECT_EQ(again, before);

    const GameState partial = GameStateJson::Read(R"({"DiceRolls":{"ForcedSixes":5}})");
    EXPECT_EQ(partial.DiceRolls.ForcedSixes, 5);
    // Both lists are absent from this text, so their totals must be zero beside the five forced
    // sixes.
    EXPECT_EQ(partial.DiceRolls.RandomTotal(), 0);
    EXPECT_EQ(partial.DiceRolls.ChosenTotal(), 0);
}

TEST(GameStateJsonTest, StoredInventoryReplacesTheDefaults) {
    // The two stored items take the place of the four defaults; the lists are not merged.
    const GameState s = GameStateJson::Read(
        R"({"Inventory":[{"Id":"bomb_0","Name":"Bomb","Count":2,"Cost":50,"CurrencyKey":"CN","Class":"Bomb"},{"Class":"Dice"}]})");
    ASSERT_EQ(s.Inventory.size(), 2u);
    EXPECT_EQ(s.Inventory[0], Bomb::Create(2));
    Inventory::InventoryItem partial;  // missing fields of a record are those of a new record
    partial.Class = "Dice";
    EXPECT_EQ(s.Inventory[1], partial);
}

TEST(GameStateJsonTest, RecordsThatDoNotFitAreRefused) {
    // Missing keys are forgiven, but a present value of the wrong type or size refuses the whole
    // record. 2147483648 is one more than a 32-bit integer holds, and the dice lists need exactly
    // six numbers, so five and seven both fail. A null is accepted for some keys, yet not as the
    // whole document.
    const char* bad[] = {
        "",
        "not json",
        R"({"Player":)",
        "42",
        "[]",
        "null",
        R"({"Currency":{"Coins":"500"}})",
        R"({"Currency":{"Coins":1.5}})",
        R"({"Currency":{"Coins":1e444}})",  // overflows a double while parsing
        R"({"Currency":{"Coins":2147483648}})",
        R"({"Currency":{"Coins":-2147483649}})",
        R"({"Currency":[]})",
        R"({"Player":{"Name":7}})",
        R"({"Inventory":{}})",
        R"({"Inventory":[1]})",
        R"({"Inventory":[{"Count":true}]})",
        R"({"LastSaved":"yesterday"})",
        R"({"LastLogin":12})",
        R"({"DiceRolls":[1,2,3,4,5,6]})",
        R"({"DiceRolls":{"Random":[1,2,3,4,5]}})",
        R"({"DiceRolls":{"Random":[1,2,3,4,5,6,7]}})",
        R"({"DiceRolls":{"Chosen":[1,2,3,4,5,"6"]}})",
        R"({"DiceRolls":{"Random":[1,2,3,4,5,2147483648]}})",
        R"({"DiceRolls":{"ForcedSixes":0.5}})",
        "{\"Player\":{\"Name\":\"\xff\"}}",  // not UTF-8
    };
    for (const char* text : bad) EXPECT_THROW(GameStateJson::Read(text), Exception) << text;
}

// The counterpart to the refused numbers above: both ends of the 32-bit range must pass unchanged.
TEST(GameStateJsonTest, ExtremeIntegersSurvive) {
    GameState s;
    s.Player.TotalEarnings = INT32_MAX;
    s.Player.WinStreak = INT32_MIN;
    const GameState back = GameStateJson::Read(GameStateJson::Write(s));
    EXPECT_EQ(back.Player.TotalEarnings, INT32_MAX);
    EXPECT_EQ(back.Player.WinStreak, INT32_MIN);
}

TEST(GameStateJsonTest, WinPercentageRoundsHalvesToEvenAndIsNeverWritten) {
    struct Case {
        int wins, games, percent;
    };
    // Exact halves go to the even neighbour: 1 of 8 is 12.5 and gives 12, 7 of 8 is 87.5 and gives
    // 88, 1 of 200 is 0.5 and gives 0, 3 of 200 is 1.5 and gives 2. No games played gives 0
    // instead of a division by zero.
    const Case cases[] = {{1, 8, 12}, {7, 8, 88}, {0, 0, 0}, {3, 8, 38}, {5, 8, 62}, {1, 3, 33},
                          {2, 3, 67}, {1, 2, 50}, {8, 8, 100}, {0, 5, 0}, {1, 200, 0}, {3, 200, 2}};
    for (const auto& c : cases) {
        PlayerData p;
        p.GameWins = c.wins;
        p.TotalGames = c.games;
        EXPECT_EQ(p.WinPercentage(), c.percent) << c.wins << "/" << c.games;
    }
    // The percentage is worked out from wins and games, so storing it could let the two disagree.
    EXPECT_EQ(GameStateJson::WritePlayer(PlayerData()).find("WinPercentage"), std::string::npos);
}

TEST(GameStateJsonTest, NewStateHoldsTheDefaults) {
    const GameState s;
    EXPECT_EQ(s.Currency, CurrencyData(500, 0));
    EXPECT_EQ(s.ActiveBoardId, "board_design_0");
    EXPECT_EQ(s.ActivePieceId, "piece_design_0");
    EXPECT_EQ(s.ActiveDiceId, "dice_design_0");
    // The order counts, as the lists are compared item by item: four bombs first, then board,
    // piece and dice.
    const std::vector<Inventory::InventoryItem> items = {Bomb::Create(4, 50), Board::Create(), Piece::Create(),
                                                         Dice::Create()};
    EXPECT_EQ(s.Inventory, items);
    EXPECT_EQ(s.LastSaved.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(s.LastLogin.Kind(), DateTimeKind::Utc);
    // The name's exact text is left open; it just must not be empty or the placeholder below.
    EXPECT_FALSE(s.Player.Name.empty());
    EXPECT_NE(s.Player.Name, "<unknown>");
}

}  // namespace
}  // namespace Kestrune::DataPersistence
