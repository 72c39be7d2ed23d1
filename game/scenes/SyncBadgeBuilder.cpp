/*
 * Builds the badge hidden, then a checker that receives the badge, its warning mark and its
 * spinner and can switch them. A tap on the badge goes back to the checker through a Ref.
 */
#include "game/scenes/SyncBadgeBuilder.h"

#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"
#include "game/auth/ProgressSyncChecker.h"
#include "game/widgets/LoadingSpinnerUI.h"
#include "game/widgets/LudoButton.h"
#include "game/widgets/WidgetArt.h"
#include "game/widgets/WidgetBuilder.h"

namespace Kestrune {

using namespace Engine;
using B = UiBuilder;

ProgressSyncChecker* SyncBadgeBuilder::Make(GameObject* parent, Vec2 position) {
    LudoButton* badge = UI::WidgetBuilder::MakeLudoButton(parent, "Sync Warning", "", position, {340, 96}, UiTheme::Orange);
    GameObject* b = &badge->GetGameObject();
    Image* disc = B::MakeImage(b, "Warning", UiTheme::Circle(), {-115, 4}, {64, 64}, Color::White());
    disc->raycastTarget = false;
    B::MakeLabel(&disc->GetGameObject(), "Mark", "!", 46, {0, 2}, {60, 60}, UiTheme::Orange)->raycastTarget = false;
    // The spinner takes the disc's exact place and size, so one can stand in for the other. It
    // starts inactive and the disc active.
    Image* spinner = B::MakeImage(b, "Spinner", UI::WidgetArt::SpinnerArc(), {-115, 4}, {64, 64}, Color::White());
    spinner->raycastTarget = false;
    spinner->GetGameObject().AddComponent<UI::LoadingSpinnerUI>();
    spinner->GetGameObject().SetActive(false);
    Text* label = B::MakeLabel(b, "Label", "NOT SYNCED", 30, {36, 4}, {240, 60}, Color::White());
    label->raycastTarget = false;
    label->wrap = false;
    b->SetActive(false);

    // The checker sits on an object of its own, not on the badge, because the components of an
    // inactive object don't run and the badge starts inactive.
    auto* checker = GameObject::Create("Progress Sync Checker")->AddComponent<ProgressSyncChecker>();
    checker->SyncWarning = b;
    checker->Warning = &disc->GetGameObject();
    checker->Spinner = &spinner->GetGameObject();
    Ref<ProgressSyncChecker> ref(checker);
    badge->Clicks.AddListener([ref] {
        if (ProgressSyncChecker* c = ref.Get()) c->OnAlertTap();
    });
    return checker;
}

}  // namespace Kestrune
