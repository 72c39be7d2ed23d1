// The designs we ship: complete, consistent with the board's cell numbering and paths, and
// drawable.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "DesignFixture.h"
#include "game/common/Constants.h"
#include "game/inventory/BoardManager.h"
#include "game/inventory/DiceManager.h"
#include "game/inventory/PieceManager.h"
#include "game/inventory/art/DieArt.h"
#include "game/common/PlayerPathsScriptable.h"

namespace Kestrune {
namespace {

using Engine::Vec3;
using Scriptables::PlayerPathsScriptable;

class ShippedDesignsTest : public Test::DesignTest {
protected:
    void SetUp() override {
        DesignTest::SetUp();
        Platform::AssetFolder::SetRoot(Kestrune::Test::ShippedAssets());
    }
    // Row and column of the cell under a board-local point.
    static std::pair<int, int> CellAt(const Scriptables::BoardSettingsScriptable& b, Vec3 p) {
        const int c = static_cast<int>(std::floor(p.x / b.CellSize + 7.5f));
        const int r = static_cast<int>(std::floor(7.5f - p.y / b.CellSize));
        return {r, c};
    }
    // The share of pixels that are not fully transparent when the sprite is drawn at w x h.
    static double Coverage(Engine::Sprite& sprite, int w, int h) {
        Engine::Sprite::Raster raster = sprite.Pixels(w, h, 1);
        if (!raster.surface) return 0;
        SDL_Surface* s = raster.surface;
        SDL_LockSurface(s);
        size_t opaque = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                if ((reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                       y * s->pitch)[x] >>
                     24) > 0)
                    ++opaque;
        SDL_UnlockSurface(s);
        return static_cast<double>(opaque) / (s->w * s->h);
    }
    template <typename List>
    static void ExpectOneDefault(const List& list, const char* defaultId) {
        int defaults = 0;
        for (const auto& d : list)
            if (d->IsDefault) {
                ++defaults;
                EXPECT_EQ(d->Id, defaultId);
                EXPECT_EQ(d->Cost, 0) << "the default design is free";
            } else {
                EXPECT_GT(d->Cost, 0) << d->Id;
            }
        EXPECT_EQ(defaults, 1);
    }
    template <typename List>
    static void ExpectPictures(const List& list) {
        for (const auto& d : list) {
            SCOPED_TRACE(d->Id);
            EXPECT_FALSE(d->Name.empty());
            ASSERT_TRUE(d->ImageSprite && d->ThumbnailSprite);
            EXPECT_GT(Coverage(*d->ThumbnailSprite, 128, 128), 0.15) << "the thumbnail shows something";
            const Engine::Vec2 size = d->ImageSprite->Size();
            EXPECT_GT(Coverage(*d->ImageSprite, static_cast<int>(size.x / 2), static_cast<int>(size.y / 2)),
                      0.15);
        }
    }
};

TEST_F(ShippedDesignsTest, AtLeastFourOfEachKindInIdOrderWithTheDefaultFirst) {
    const auto& boards = Managers::BoardManager::Get();
    const auto& pieces = Managers::PieceManager::Get();
    const auto& dices = Managers::DiceManager::Get();
    ASSERT_GE(boards.size(), 4u);
    ASSERT_GE(pieces.size(), 4u);
    ASSERT_GE(dices.size(), 4u);
    // Numbered from 0 without gaps; the first dice design gets the larger weight in the random
    // choice of a die's design.
    auto expectNumbered = [](const auto& list, const std::string& prefix) {
        for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->Id, prefix + std::to_string(i));
    };
    expectNumbered(boards, "board_design_");
    expectNumbered(pieces, "piece_design_");
    expectNumbered(dices, "dice_design_");
    // Each kind's designs are offered at different prices.
    auto expectDistinctPrices = [](const auto& list) {
        std::set<int> prices;
        for (const auto& d : list) prices.insert(d->Cost);
        EXPECT_EQ(prices.size(), list.size());
    };
    expectDistinctPrices(boards);
    expectDistinctPrices(pieces);
    expectDistinctPrices(dices);
    ExpectOneDefault(boards, Constants::DefaultBoardId);
    ExpectOneDefault(pieces, Constants::DefaultPieceId);
    ExpectOneDefault(dices, Constants::DefaultDiceId);
    EXPECT_TRUE(Reports().empty()) << Reports();
}

// The shop lists the backend catalogue's designs that have a local asset: every design must be
// on sale there, and the catalogue's gem price is the one the shop charges.
TEST_F(ShippedDesignsTest, TheTitleCatalogueSellsEveryDesignAtItsPrice) {
    std::ifstream in(Kestrune::Test::ShippedAssets() / "server" / "title.json");
    const nlohmann::json title = nlohmann::json::parse(in);
    std::map<std::string, std::pair<std::string, int>> sold;  // id -> class, gem price
    for (const auto& item : title.at("Catalog"))
        if (item.at("VirtualCurrencyPrices").contains("GM"))
            sold[item.at("ItemId")] = {item.at("ItemClass"), item.at("VirtualCurrencyPrices").at("GM").get<int>()};
    auto expectSold = [&](const auto& list, const char* itemClass) {
        size_t ofClass = 0;
        for (const auto& [id, entry] : sold) ofClass += entry.first == itemClass;
        EXPECT_EQ(ofClass, list.size()) << itemClass;
        for (const auto& d : list) {
            SCOPED_TRACE(d->Id);
            auto it = sold.find(d->Id);
            ASSERT_NE(it, sold.end()) << "not in the catalogue";
            EXPECT_EQ(it->second.first, itemClass);
            EXPECT_EQ(it->second.second, d->Cost) << "the design's own price differs from the catalogue's";
        }
    };
    expectSold(Managers::BoardManager::Get(), Constants::ItemClassBoard);
    expectSold(Managers::PieceManager::Get(), Constants::ItemClassPiece);
    expectSold(Managers::DiceManager::Get(), Constants::ItemClassDice);
}

TEST_F(ShippedDesignsTest, BoardGeometryMatchesTheCellGrid) {
    const auto& ring = PlayerPathsScriptable::Ring();
    const std::set<int> ringCells(ring.begin(), ring.end());
    for (const auto& b : Managers::BoardManager::Get()) {
        SCOPED_TRACE(b->Id);
        // The picture is the grid plus the frame: cell 113 sits at its centre.
        EXPECT_FLOAT_EQ(b->ImageSprite->Size().x, 15 * b->CellSize + 2 * b->FrameWidth);
        EXPECT_EQ(b->CellPosition(113), Vec3(0, 0, 0));
        EXPECT_EQ(b->CellPosition(1), Vec3(-7 * b->CellSize, 7 * b->CellSize, 0));

        // Each colour's four places lie inside its own 6 x 6 yard, apart from each other.
        struct Yard {
            const std::vector<Vec3>* places;
            int row0, col0;
        } yards[] = {{&b->BluePositions, 9, 0},
                     {&b->RedPositions, 0, 0},
                     {&b->GreenPositions, 0, 9},
                     {&b->YellowPositions, 9, 9}};
        for (const Yard& y : yards) {
            ASSERT_EQ(y.places->size(), 4u);
            for (size_t i = 0; i < 4; ++i) {
                const auto [r, c] = CellAt(*b, (*y.places)[i]);
                EXPECT_TRUE(r >= y.row0 + 1 && r <= y.row0 + 4 && c >= y.col0 + 1 && c <= y.col0 + 4)
                    << "place " << i << " in row " << r << ", column " << c;
                for (size_t j = 0; j < i; ++j)
                    EXPECT_GT(Vec3::Distance((*y.places)[i], (*y.places)[j]), b->CellSize)
                        << i << " and " << j;
            }
        }
        // Name tags sit just outside the board, beside their colour's yard.
        const Vec3 tags[] = {b->BlueTagPosition, b->RedTagPosition, b->GreenTagPosition,
                             b->YellowTagPosition};
        const float half = 7.5f * b->CellSize + b->FrameWidth;
        for (int k = 0; k < 4; ++k) {
            EXPECT_GT(std::abs(tags[k].y), half) << "tag " << k;
            const Vec3 yardCentre = (*yards[k].places)[0] * 0.5f + (*yards[k].places)[3] * 0.5f;
            EXPECT_EQ(std::signbit(tags[k].x), std::signbit(yardCentre.x)) << "tag " << k;
            EXPECT_EQ(std::signbit(tags[k].y), std::signbit(yardCentre.y)) << "tag " << k;
        }

        // Safe cells: on the ring, every start cell among them, and the same for each colour
        // (the ring turned by a quarter maps the set onto itself).
        for (int cell : b->SafeCells) EXPECT_TRUE(ringCells.count(cell)) << cell;
        std::set<int> safe(b->SafeCells.begin(), b->SafeCells.end());
        for (int c = 0; c < 4; ++c)
            EXPECT_TRUE(safe.count(ring[static_cast<size_t>(13 * c)])) << "start of colour " << c;
        for (size_t r = 0; r < ring.size(); ++r)
            EXPECT_EQ(safe.count(ring[r]), safe.count(ring[(r + 13) % ring.size()])) << ring[r];

        // Bombs go on the ring only, never on a safe cell or a home column.
        for (int cell : b->BombCells) {
            EXPECT_TRUE(ringCells.count(cell)) << cell;
            EXPECT_FALSE(safe.count(cell)) << cell;
        }
        EXPECT_EQ(b->BombCells.size() + b->SafeCells.size(), ring.size())
            << "every other ring cell allows a bomb";
    }
}

TEST_F(ShippedDesignsTest, PieceDesignsHaveAPictureForEachColour) {
    for (const auto& p : Managers::PieceManager::Get()) {
        SCOPED_TRACE(p->Id);
        ASSERT_EQ(p->PieceSprites.size(), 4u);
        std::set<int> colours;
        for (const PieceSprite& s : p->PieceSprites) {
            colours.insert(static_cast<int>(s.Color));
            ASSERT_TRUE(s.Sprite);
            const Engine::Vec2 size = s.Sprite->Size();
            // Small enough that four shrunk pieces share a cell; large enough to tap.
            EXPECT_LE(size.x, 68);
            EXPECT_GE(size.x, 40);
            EXPECT_GT(Coverage(*s.Sprite, static_cast<int>(size.x), static_cast<int>(size.y)), 0.3);
        }
        EXPECT_EQ(colours.size(), 4u);
        EXPECT_GT(p->IconSize.x, 0);
        EXPECT_LE(p->IconSize.x, 68);
    }
}

TEST_F(ShippedDesignsTest, EachFaceRotationShowsItsFace) {
    for (const auto& d : Managers::DiceManager::Get()) {
        SCOPED_TRACE(d->Id);
        ASSERT_EQ(d->DiceFaceLocationInfos.size(), 6u);
        for (const DiceFaceRotationInfo& info : d->DiceFaceLocationInfos)
            EXPECT_EQ(Kestrune::Inventory::DieArt::FaceShowing(Engine::Quat::Euler(info.Rotation)),
                      info.FaceIndex)
                << "rotation of face " << info.FaceIndex;
        EXPECT_TRUE(d->DiceMaterial.showPips);
        EXPECT_FALSE(d->DiceBlankMaterial.showPips);
        EXPECT_EQ(d->ModelMesh, "Die");
        EXPECT_EQ(d->ModelMaterial.body, d->DiceMaterial.body);
        // The hand marker must stand out from the die it points at.
        const Engine::Color a = d->ForegroundColor, b = d->DiceMaterial.body;
        EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 0.5f);
    }
}

TEST_F(ShippedDesignsTest, EveryDesignHasItsPictures) {
    ExpectPictures(Managers::BoardManager::Get());
    ExpectPictures(Managers::PieceManager::Get());
    ExpectPictures(Managers::DiceManager::Get());
}

}  // namespace
}  // namespace Kestrune
