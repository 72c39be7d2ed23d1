/*
 * Copies the loaded player data into the statistics labels and animates the spacing of the list.
 * Enabling the component refreshes the figures first, then starts one tween held in m_Spring;
 * disabling kills that tween and sets the spacing to its final value, so a half-open list is not
 * left behind.
 */
#include "game/menus/ProfileUI.h"

#include <string>

#include "engine/tween/Tweens.h"
#include "game/wallet/ProfileManager.h"

namespace Kestrune::UI {

using namespace Engine;

namespace {
void Show(const Ref<Text>& label, const std::string& value) {
    if (Text* t = label.Get()) t->text = value;
}
}  // namespace

void ProfileUI::Refresh() {
    const DataPersistence::PlayerData* data = ProfileManager::TryData();
    // Without loaded data the labels keep whatever text they had.
    if (!data) return;
    Show(TotalEarningsText, std::to_string(data->TotalEarnings));
    Show(GameWinsText, std::to_string(data->GameWins));
    Show(Player2WinsText, std::to_string(data->Player2Wins));
    Show(Player3WinsText, std::to_string(data->Player3Wins));
    Show(Player4WinsText, std::to_string(data->Player4Wins));
    Show(PawnCapturesText, std::to_string(data->PawnCaptures));
    Show(WinStreakText, std::to_string(data->WinStreak));
    Show(WinPercentageText, std::to_string(data->WinPercentage()) + "%");
}

void ProfileUI::OnEnable() {
    Refresh();
    VerticalLayoutGroup* layout = StatsLayout.Get();
    if (!layout) return;
    layout->spacing = ClosedSpacing;
    Ref<VerticalLayoutGroup> ref(layout);
    // A tween left from an earlier enable would write the same spacing as the new one.
    m_Spring.Kill();
    // The spacing runs from -80 to 0, and OutBack carries it slightly past 0 before it settles.
    // Both lambdas go through the Ref, so they cope with a layout destroyed meanwhile.
    m_Spring = Tweens::To<float>(
                   layout, [ref] { return ref ? ref->spacing : 0.0f; },
                   [ref](float s) {
                       if (VerticalLayoutGroup* l = ref.Get()) l->spacing = s;
                   },
                   0.0f, OpenDuration)
                   .SetDelay(OpenDelay)
                   .SetEase(Ease::OutBack);
}

void ProfileUI::OnDisable() {
    m_Spring.Kill();
    if (VerticalLayoutGroup* layout = StatsLayout.Get()) layout->spacing = 0;
}

}  // namespace Kestrune::UI
