#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MatchFixture.h"
#include "engine/render/OffscreenRenderer.h"
#include "game/widgets/DieView.h"
#include "game/match/Dice.h"

namespace Kestrune {
namespace {

using Enums::PlayerColor;
using Enums::PlayerId;
using DiceFaceTest = TestSupport::MatchFixture;

// The pips a player sees on a die in the picture: blobs of the pip colour inside the die's box.
int PipsInPicture(const Engine::OffscreenRenderer& r, Engine::Rect box, Engine::Color pips, Engine::Color body) {
    const int x0 = std::max(0, static_cast<int>(box.x)), y0 = std::max(0, static_cast<int>(box.y));
    const int w = static_cast<int>(box.width), h = static_cast<int>(box.height);
    auto close = [&](uint32_t p) {
        const float pr = ((p >> 16) & 0xff) / 255.0f, pg = ((p >> 8) & 0xff) / 255.0f, pb = (p & 0xff) / 255.0f;
        auto d = [&](Engine::Color c) { return std::abs(pr - c.r) + std::abs(pg - c.g) + std::abs(pb - c.b); };
        return d(pips) < 0.5f * d(body);
    };
    std::vector<int> seen(static_cast<size_t>(w * h), 0);
    int blobs = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (seen[static_cast<size_t>(y * w + x)] || !close(r.PixelAt(x0 + x, y0 + y))) continue;
            int size = 0;
            std::vector<std::pair<int, int>> stack{{x, y}};
            seen[static_cast<size_t>(y * w + x)] = 1;
            while (!stack.empty()) {
                auto [cx, cy] = stack.back();
                stack.pop_back();
                ++size;
                const int nx[4] = {cx + 1, cx - 1, cx, cx}, ny[4] = {cy, cy, cy + 1, cy - 1};
                for (int k = 0; k < 4; ++k) {
                    if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
                    auto& s = seen[static_cast<size_t>(ny[k] * w + nx[k])];
                    if (s || !close(r.PixelAt(x0 + nx[k], y0 + ny[k]))) continue;
                    s = 1;
                    stack.push_back({nx[k], ny[k]});
                }
            }
            blobs += size >= 6;
        }
    return blobs;
}

// Every face lands as preset, on every seat's die, whatever the local colour turns the board to,
// both in the die's own state and in the picture a player sees. Each seat rolls in its own turn,
// so the die that has just rolled keeps its face while the next seat's die waits.
TEST_F(DiceFaceTest, EveryPresetFaceIsTheFaceShownOnEverySeatForEveryBoardTurn) {
    for (auto count : {Enums::PlayersCount::Two, Enums::PlayersCount::Four})
        for (int c = 0; c < 4; ++c) {
            const auto color = static_cast<PlayerColor>(c);
            Start(Enums::GameType::Local, count, color, 30 + static_cast<uint64_t>(c));
            // Drawn only when looked at: the frames in between stay headless.
            Engine::OffscreenRenderer picture(1080, 1920);
            auto rollNow = [&](int face) {
                Player* seat = Seat(m_Turns.back().seat);
                Dice* dice = seat->PlayerDice.Get();
                dice->PreConfigureRollIdx(face - 1);
                dice->Tap();
                m_Runner->RunFor(0.8);
                return seat;
            };
            for (int face = 1; face <= 6; ++face)
                for (int turn = 0; turn < static_cast<int>(count); ++turn) {
                    Player* seat = rollNow(face);
                    Dice* dice = seat->PlayerDice.Get();
                    SCOPED_TRACE(testing::Message() << "seats " << static_cast<int>(count) << ", local "
                                                    << Enums::ToString(color) << ", seat "
                                                    << Enums::ToString(seat->Id) << ", face " << face);
                    EXPECT_EQ(dice->DiceMesh->GetComponent<Kestrune::UI::DieView>()->FaceShowing(), face);
                    picture.RenderFrame(Eng());
                    // The face seen, inside the die's rounded edge; canvas units (origin at the
                    // centre, y up) are the pixels of the 1080 x 1920 picture.
                    const Engine::Vec3 at = dice->DiceMesh->GetTransform().Position();
                    const Engine::Rect box{at.x + 540 - 40, 960 - at.y - 40, 80, 80};
                    const auto* design = dice->GetSettings();
                    ASSERT_NE(design, nullptr);
                    EXPECT_EQ(PipsInPicture(picture, box, design->DiceMaterial.pips, design->DiceMaterial.body), face);
                    if (face != 6) continue;
                    // Out of the yard, then a one for the extra roll passes the turn on.
                    Tap(Enabled(seat->Id).front());
                    Settle();
                    rollNow(1);
                    Tap(Enabled(seat->Id).front());
                    Settle();
                }
        }
}

}  // namespace
}  // namespace Kestrune
