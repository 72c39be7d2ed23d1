/*
 * Fills one row per playing seat with its dice counts and fits the popup to the rows shown. Open
 * refreshes before the popup opens, and Update refreshes each frame while it is open or opening.
 * Refresh gathers the seats, fills or hides their rows and passes the number shown to Layout,
 * which moves things only when that number changes.
 */
#include "game/match_ui/MatchDicePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "game/match/GameManager.h"
#include "game/match/MatchState.h"
#include "game/match/Player.h"
#include "game/match_ui/DiceCountsView.h"
#include "game/match/NameTagView.h"
#include "game/widgets/Popup.h"

namespace Kestrune {

using Enums::PlayerId;

void MatchDicePanel::Awake() {
    m_Popup = GetComponent<Popup>();
}

void MatchDicePanel::Open() {
    Refresh();
    if (Popup* p = m_Popup.Get()) p->Open();
}

void MatchDicePanel::Update() {
    // A roll may finish while the panel is open (a bot plays on).
    if (Popup* p = m_Popup.Get(); p && (p->IsOpen() || p->IsOpening())) Refresh();
}

void MatchDicePanel::Refresh() {
    const MatchState* match = MatchState::Find();
    if (!match) return;
    std::array<Player*, 4> seats{};
    int shown = 0;
    for (Player* p : Engine::Runtime::Current().FindObjectsOfType<Player>(true))
        seats[static_cast<size_t>(p->Id)] = p;
    for (size_t i = 0; i < 4; ++i) {
        DiceCountsView* row = Rows[i].Get();
        if (!row) continue;
        const auto id = static_cast<PlayerId>(i);
        // The seat must also have a Player in the scene; this check is what lets the code below
        // use seat without a null test.
        const bool plays = GameManager::SeatPlays(id, GameManager::GetPlayerCount()) && seats[i];
        row->GetGameObject().SetActive(plays);
        if (!plays) continue;
        Player* seat = seats[i];
        const NameTagView* tag = seat->NameTag.Get();
        row->SetTitle(tag && !tag->GetShownName().empty() ? tag->GetShownName() : seat->GetName());
        row->SetAccent(SeatColors[static_cast<size_t>(seat->GetColor())]);
        row->Show(match->CountsOf(id));
        ++shown;
    }
    Layout(shown);
}

void MatchDicePanel::Layout(int rows) {
    Popup* popup = m_Popup.Get();
    Engine::GameObject* content = popup ? popup->Content.Get() : nullptr;
    // The count starts at -1, so even 0 rows get a first layout. It is stored only once the
    // content exists, so a missing popup does not block a later try.
    if (!content || rows == m_LaidOutRows) return;
    m_LaidOutRows = rows;
    // Title on top, the rows below it, the note and the close button at the bottom.
    const float step = RowHeight + RowGap;
    // With RowHeight 290 and RowGap 14 a step is 304, so two rows give 220 + 608 + 300 = 1128.
    const float height = 220 + static_cast<float>(rows) * step + 300;
    const float width = content->GetRectTransform()->Size().x;
    content->GetRectTransform()->SetSize({width, height});
    auto setY = [](Engine::GameObject& g, float y) {
        Engine::RectTransform* rt = g.GetRectTransform();
        rt->SetAnchoredPosition({rt->AnchoredPosition().x, y});
    };
    if (Engine::GameObject* title = Title.Get()) setY(*title, height / 2 - 110);
    if (Engine::GameObject* footer = Footer.Get()) setY(*footer, -height / 2 + 160);
    // At height 1128 the first row sits at 564 - 220 - 145 = 199, the second at -105.
    float y = height / 2 - 220 - RowHeight / 2;
    for (const auto& ref : Rows)
        if (DiceCountsView* row = ref.Get(); row && row->GetGameObject().ActiveSelf()) {
            setY(row->GetGameObject(), y);
            y -= step;
        }
}

}  // namespace Kestrune
