/*
 * Checks how the board, piece and dice managers turn a folder of JSON files into a list of
 * designs: the order, what is refused, and how long the list is kept. A test first writes its
 * files into its own assets folder and then calls a manager's Get, because the first Get does the
 * loading and later files go unseen until Unload. Refusals are checked from two sides, by the ids
 * left in the list and by the text of the crash reports. Bad designs are mostly a valid one with a
 * single thing broken, so that nothing else can explain the refusal.
 */
#include "game/inventory/DesignLoader.h"

#include <gtest/gtest.h>

#include "DesignFixture.h"
#include "platform/AssetFolder.h"
#include "game/inventory/BoardManager.h"
#include "game/inventory/DiceManager.h"
#include "game/inventory/PieceManager.h"

namespace Kestrune {
namespace {

using Platform::AssetFolder;
using nlohmann::json;

class DesignLoaderTest : public Test::DesignTest {
protected:
    // A valid design of a kind with another id: the shipped first design, renamed.
    static json Board(const std::string& id) {
        // Read from the source tree's assets, not from the test's own folder, which starts out
        // with no designs. A change to the shipped file therefore reaches the tests built on it.
        json j = Kestrune::Test::ShippedDesign("Boards", "board_design_0");
        j["Id"] = id;
        return j;
    }
    static json Piece(const std::string& id) {
        json j = Kestrune::Test::ShippedDesign("Pieces", "piece_design_0");
        j["Id"] = id;
        return j;
    }
    static json Dice(const std::string& id) {
        json j = Kestrune::Test::ShippedDesign("Dices", "dice_design_0");
        j["Id"] = id;
        return j;
    }
    // Works for the three lists alike, as it needs only pointers to something with an Id. The
    // list's order is kept, so comparing the result checks order as well as content.
    template <typename List>
    static std::vector<std::string> Ids(const List& list) {
        std::vector<std::string> ids;
        for (const auto& d : list) ids.push_back(d->Id);
        return ids;
    }
};

// The order must be strict, so a name is not less than itself. For board_design_2 and
// board_design_10 the digit runs compare as 2 < 10, while plain byte order would put the 10 first
// because '1' sorts before '2'.
TEST(AssetFolderOrder, NaturalOrderComparesDigitRunsAsNumbers) {
    struct Case {
        const char *a, *b;
        bool less;
    } cases[] = {
        {"board_design_2.json", "board_design_10.json", true},
        {"board_design_10.json", "board_design_2.json", false},
        {"board_design_0.json", "board_design_1.json", true},
        {"a.json", "a.json", false},
        {"a.json", "b.json", true},
        {"dice_design_9", "dice_design_09", true},  // equal numbers: the shorter text first, order stays total
        {"dice_design_09", "dice_design_9", false},
        {"x99999999999999999999999", "x100000000000000000000000", true},  // beyond any integer type
        {"piece", "piece_design_0", true},
        {"Z", "a", true},  // byte order outside digit runs, independent of the locale
    };
    for (const Case& c : cases) EXPECT_EQ(AssetFolder::NaturalLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

TEST_F(DesignLoaderTest, OrderFollowsFileNamesWhateverOrderTheyWereWritten) {
    // Written newest first, so a directory listing in creation order would be backwards.
    for (const char* id : {"board_design_10", "board_design_2", "board_design_1", "board_design_0"})
        WriteJson("Boards", std::string(id) + ".json", Board(id));
    // A file that is not .json is passed over silently: it must add no design and, as the last
    // check here demands, no report either.
    Write("Boards", "notes.txt", "not a design");
    const auto& boards = Managers::BoardManager::Get();
    EXPECT_EQ(Ids(boards), (std::vector<std::string>{"board_design_0", "board_design_1", "board_design_2", "board_design_10"}));
    EXPECT_TRUE(Reports().empty()) << Reports();
}

TEST_F(DesignLoaderTest, GetLoadsOnceAndKeepsTheListForTheProcess) {
    WriteJson("Dices", "dice_design_0.json", Dice("dice_design_0"));
    const auto& first = Managers::DiceManager::Get();
    ASSERT_EQ(first.size(), 1u);
    // Kept as a raw pointer to show later that the design object itself is the same one, not an
    // equal one loaded afresh.
    const auto* design = first[0].get();

    // A design added later is not seen: nothing reads the folder again.
    WriteJson("Dices", "dice_design_1.json", Dice("dice_design_1"));
    const auto& second = Managers::DiceManager::Get();
    EXPECT_EQ(&first, &second);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].get(), design);

    // Dropping the list makes the next Get read the folder again, which now holds two files. The
    // references and the pointer taken above are not used after this.
    Managers::DiceManager::Unload();
    EXPECT_EQ(Managers::DiceManager::Get().size(), 2u);
}

TEST_F(DesignLoaderTest, BadFilesAreReportedAndLeftOutTheOthersLoad) {
    json noYard = Board("board_design_3");
    // Removes by index, so the fourth entry goes and the rest stay valid.
    noYard["RedPositions"].erase(3);
    json badColour = Board("board_design_4");
    badColour["Art"]["Seats"]["Green"] = "green";
    json noId = Board("x");
    noId.erase("Id");
    json badCell = Board("board_design_6");
    // The expected report names SafeCells[8] because the shipped board has eight safe cells, at
    // indices 0 to 7, and the added one comes next. If the shipped list changes length, that text
    // must change with it.
    badCell["SafeCells"].push_back(226);
    json twiceCell = Board("board_design_7");
    twiceCell["BombCells"].push_back(twiceCell["BombCells"][0]);
    json badStyle = Board("board_design_8");
    badStyle["Art"]["Style"] = "Velvet";

    struct Case {
        const char* file;
        std::string text;
        const char* reportMentions;
    } cases[] = {
        {"board_design_1.json", "{\"Id\": \"board_design_1\", ", "not valid JSON"},
        {"board_design_2.json", "", "not valid JSON"},
        {"board_design_3.json", noYard.dump(), "RedPositions"},
        {"board_design_4.json", badColour.dump(), "Art.Seats.Green"},
        {"board_design_5.json", noId.dump(), "\\\"Id\\\": is missing"},
        {"board_design_6.json", badCell.dump(), "SafeCells[8]"},
        {"board_design_7.json", twiceCell.dump(), "twice"},
        {"board_design_8.json", badStyle.dump(), "Velvet"},
        {"board_design_9.json", "[1, 2, 3]", "not an object"},
    };
    WriteJson("Boards", "board_design_0.json", Board("board_design_0"));
    for (const Case& c : cases) Write("Boards", c.file, c.text);
    // The good designs sort before and after all the bad ones, so a loader that gave up at the
    // first bad file would miss board_design_10.
    WriteJson("Boards", "board_design_10.json", Board("board_design_10"));

    const auto& boards = Managers::BoardManager::Get();
    EXPECT_EQ(Ids(boards), (std::vector<std::string>{"board_design_0", "board_design_10"}));
    const std::string reports = Reports();
    for (const Case& c : cases) {
        EXPECT_NE(reports.find(c.file), std::string::npos) << c.file << " is not named in\n" << reports;
        // Reports are dumped JSON, where a quote inside a message is written with a backslash.
        // That is why the missing Id case looks for the escaped form.
        EXPECT_NE(reports.find(c.reportMentions), std::string::npos) << c.reportMentions << " is not in\n" << reports;
    }
    // Nothing was changed or moved: the author fixes the file.
    for (const Case& c : cases) EXPECT_TRUE(std::filesystem::exists(Folder("Boards") / c.file));
}

TEST_F(DesignLoaderTest, PieceAndDiceDesignsMustBeComplete) {
    json noYellow = Piece("piece_design_1");
    noYellow["PieceSprites"].erase(3);
    json twiceBlue = Piece("piece_design_2");
    twiceBlue["PieceSprites"][1]["Color"] = "Blue";
    json fiveFaces = Dice("dice_design_1");
    fiveFaces["DiceFaceLocationInfos"].erase(5);
    json faceSeven = Dice("dice_design_2");
    faceSeven["DiceFaceLocationInfos"][5]["FaceIndex"] = 7;
    json twiceFace = Dice("dice_design_3");
    // There are still six entries and each index is within 1..6, so only the check for repeats can
    // refuse this one.
    twiceFace["DiceFaceLocationInfos"][5]["FaceIndex"] = 1;
    json noBlank = Dice("dice_design_4");
    noBlank.erase("DiceBlankMaterial");

    WriteJson("Pieces", "piece_design_0.json", Piece("piece_design_0"));
    WriteJson("Pieces", "piece_design_1.json", noYellow);
    WriteJson("Pieces", "piece_design_2.json", twiceBlue);
    WriteJson("Dices", "dice_design_0.json", Dice("dice_design_0"));
    WriteJson("Dices", "dice_design_1.json", fiveFaces);
    WriteJson("Dices", "dice_design_2.json", faceSeven);
    WriteJson("Dices", "dice_design_3.json", twiceFace);
    WriteJson("Dices", "dice_design_4.json", noBlank);

    EXPECT_EQ(Ids(Managers::PieceManager::Get()), std::vector<std::string>{"piece_design_0"});
    EXPECT_EQ(Ids(Managers::DiceManager::Get()), std::vector<std::string>{"dice_design_0"});
    // Taken after both Get calls, since it is the loading that makes the reports.
    const std::string reports = Reports();
    for (const char* expected : {"piece_design_1.json", "one picture for each of Blue, Red, Green and Yellow",
                                 "piece_design_2.json", "repeats a colour", "dice_design_1.json", "the six faces",
                                 "dice_design_2.json", "1..6", "dice_design_3.json", "repeats a face",
                                 "dice_design_4.json", "DiceBlankMaterial"})
        EXPECT_NE(reports.find(expected), std::string::npos) << expected << " is not in\n" << reports;
}

TEST_F(DesignLoaderTest, ASecondDesignWithAnIdAlreadyLoadedIsLeftOut) {
    json a = Board("board_design_0");
    json b = Board("board_design_0");
    // Both designs have the same id, so the cost is what tells which of them was kept.
    b["Cost"] = 999;
    WriteJson("Boards", "board_design_0.json", a);
    // Sorts second: the names agree up to the 0, and then '.' comes before '_' in byte order.
    WriteJson("Boards", "board_design_0_copy.json", b);
    const auto& boards = Managers::BoardManager::Get();
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards[0]->Cost, 0) << "the first file in the stable order wins";
    EXPECT_NE(Reports().find("already taken"), std::string::npos);
}

TEST_F(DesignLoaderTest, AMissingFolderGivesNoDesignsAndAReport) {
    // SetUp made this folder, so it has to be removed to be missing.
    std::filesystem::remove_all(Folder("Pieces"));
    EXPECT_TRUE(Managers::PieceManager::Get().empty());
    EXPECT_NE(Reports().find("no piece design folder"), std::string::npos);
}

TEST_F(DesignLoaderTest, AnOversizedFileIsRefusedUnread) {
    // One byte over the limit. Spaces alone would fail as JSON too, so the report's wording is
    // what shows that the size was the reason.
    Write("Dices", "dice_design_0.json", std::string(Inventory::DesignLoader::MaxFileBytes + 1, ' '));
    EXPECT_TRUE(Managers::DiceManager::Get().empty());
    EXPECT_NE(Reports().find("larger than a design can be"), std::string::npos);
}

}  // namespace
}  // namespace Kestrune
