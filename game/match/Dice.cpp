/*
 * Runs one seat's die from enabling to result. EnableDice opens it for a tap, Roll draws or takes
 * a preset face and starts the animation, and RollComplete closes the die, counts the face and
 * raises OnRoll. Taps and automatic rolls go through StartRoll, while EnableAndRoll calls Roll
 * directly. Faces are held as indexes 0 to 5 and reported as 1 to 6.
 */
#include "game/match/Dice.h"

#include <algorithm>

#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/widgets/DieView.h"
#include "game/match/DiceRollController.h"
#include "game/match/Extensions.h"
#include "game/match/GameManager.h"
#include "game/match/GamePlay.h"
#include "game/match/MatchState.h"
#include "game/match/YieldInstructions.h"
#include "game/services/LudoAnalytics.h"

namespace Kestrune {

void Dice::Awake() {
    ChooseDesign();
    m_ShowFaces = !InitWithBlank;
    ApplyLook();
    if (m_Settings)
        if (Engine::GameObject* hand = HandIcon.Get())
            if (auto* image = hand->GetComponent<Engine::Image>()) image->color = m_Settings->ForegroundColor;
    SetHandShown(false);
    if (auto* button = GetComponent<Engine::Button>()) {
        // The listener holds a Ref and checks it on each click, so a click after the die is gone
        // does nothing.
        Engine::Ref<Dice> self(this);
        button->onClick.AddListener([self] {
            if (Dice* d = self.Get()) d->Tap();
        });
    }
    SetButtonInteractable(false);
}

void Dice::SetButtonInteractable(bool interactable) {
    if (auto* button = GetComponent<Engine::Button>()) button->interactable = interactable;
}

void Dice::ChooseDesign() {
    if (Designs.empty()) return;
    std::string id;
    if (GameManager::GetGameMode() == Enums::GameMode::Battle && Id == Enums::PlayerId::One) {
        id = ActiveDesignId;
    } else {
        // The first design is four times as likely as each other one.
        std::vector<std::string> ids;
        std::vector<int> weights;
        for (size_t i = 0; i < Designs.size(); ++i) {
            ids.push_back(Designs[i] ? Designs[i]->Id : std::string());
            weights.push_back(i == 0 ? 4 : 1);
        }
        // With three designs the weights are 4, 1 and 1, so the first comes up two times in three.
        id = Extensions::Choose(ids, weights);
    }
    for (const auto& design : Designs)
        if (design && design->Id == id) {
            m_Settings = design;
            break;
        }
}

std::string Dice::DesignId() const { return m_Settings ? m_Settings->Id : std::string(); }

void Dice::Resume(const std::string& designId, int lastFace) {
    for (const auto& design : Designs)
        if (design && design->Id == designId) m_Settings = design;
    // Any other value means no face to restore, and the die keeps its present look.
    if (lastFace >= 1 && lastFace <= 6) {
        m_RolledIdx = lastFace - 1;
        m_ShowFaces = true;
        if (DiceRollController* controller = RollController.Get()) controller->Show(m_Settings.get(), m_RolledIdx);
    }
    ApplyLook();
}

void Dice::EnableDice() {
    // A repeated call must not blank the die or restart its animation.
    if (m_DiceEnabled) return;
    m_DiceEnabled = true;
    SetButtonInteractable(true);
    SetHandShown(true);
    m_ShowFaces = false;
    ApplyLook();
    StartTapAnimation();
}

void Dice::DisableDice() {
    m_DiceEnabled = false;
    SetButtonInteractable(false);
    StopTapAnimation();
    SetHandShown(false);
}

void Dice::EnableAndRoll() {
    EnableDice();
    Roll();
}

void Dice::AutoRoll() {
    // Drops a wait still pending, so repeated calls lead to one roll.
    m_AutoRoll.Cancel();
    m_AutoRoll = YieldInstructions::AfterBackOff(*this, [this] { StartRoll(); });
}

void Dice::Tap() {
    // Blocks the person's taps only; AutoRoll still reaches StartRoll for a bot's die.
    if (m_IsBotDice) return;
    StartRoll();
}

void Dice::StartRoll() {
    // A roll asked for while a captured piece flies home is dropped.
    if (GamePlay::WaitForBackOff()) return;
    Roll();
}

void Dice::Roll() {
    // The die must be enabled and at rest. m_DiceRolling stays set until RollComplete, so a second
    // tap during the animation cannot draw another face.
    if (m_DiceRolling || !m_DiceEnabled) return;
    m_DiceRolling = true;
    // Drawn even when a face is preset, so a preset shifts none of the later rolls.
    const int r = MatchState::Get().Die.NextFace() - 1;
    OnRollStart.Raise(Id, r);
    if (Id == Enums::PlayerId::One) LudoAnalytics::LogEvent(LudoAnalytics::EventClickRoll);
    const bool handWasShown = HandIcon && HandIcon->ActiveSelf();
    SetHandShown(false);
    const bool preset = m_PreConfiguredIdx != -1;
    // -1 means no preset. Others are clamped, so 7 becomes index 5, a six.
    const int face = preset ? std::clamp(m_PreConfiguredIdx, 0, 5) : r;
    const DiceRollKind kind = preset ? m_PresetKind : DiceRollKind::Random;
    // A face the person chose counts, on the server, only with the ad that paid for it.
    if (preset && kind == DiceRollKind::Chosen && !m_IsBotDice) MatchState::Get().Record.Face(Id, face + 1);
    // A preset serves one roll only, so it is cleared here; the callback below uses the copies in
    // face and kind.
    m_PreConfiguredIdx = -1;
    m_PresetKind = DiceRollKind::Random;
    m_ShowFaces = true;
    ApplyLook();
    Engine::Ref<Dice> self(this);
    auto done = [self, face, kind, handWasShown] {
        Dice* d = self.Get();
        if (!d) return;
        if (handWasShown) d->SetHandShown(true);
        d->m_RolledIdx = face;
        d->RollComplete(face, kind);
    };
    // Without a controller, a timer of the same length runs the callback, so the roll still
    // completes.
    if (DiceRollController* controller = RollController.Get())
        controller->Roll(m_Settings.get(), face, std::move(done));
    else
        YieldInstructions::After(*this, DiceRollController::RollDuration, std::move(done));
}

void Dice::RollComplete(int faceIndex, DiceRollKind kind) {
    DisableDice();
    MatchState::Get().DiceCounts[static_cast<size_t>(Id)].Add(faceIndex + 1, kind);
    // m_DiceRolling is still set while listeners run, so a Roll called directly from one is
    // refused.
    OnRoll.Raise(Id, faceIndex + 1);
    m_DiceRolling = false;
}

void Dice::ApplyLook() {
    Engine::GameObject* body = DiceMesh.Get();
    auto* view = body ? body->GetComponent<Kestrune::UI::DieView>() : nullptr;
    if (!view) return;
    if (m_Settings) view->style = m_ShowFaces ? m_Settings->DiceMaterial : m_Settings->DiceBlankMaterial;
    // Set after the style is copied, so the pips follow m_ShowFaces whatever the design's material
    // says.
    view->style.showPips = m_ShowFaces;
}

void Dice::SetHandShown(bool shown) {
    if (Engine::GameObject* hand = HandIcon.Get()) hand->SetActive(shown);
}

// The tap animation loops without end, so it has to be stopped here.
void Dice::OnDisable() { StopTapAnimation(); }

}  // namespace Kestrune

// ---- tap animation

namespace Kestrune {

void Dice::StartTapAnimation() {
    Engine::Transform& t = GetTransform();
    if (Engine::Tweens::IsTweening(t)) return;
    t.SetLocalScale(Engine::Vec3::One());
    Engine::DOScale(t, 1.1f, 0.25f).SetLoops(-1, Engine::LoopType::Yoyo).SetEase(Engine::Ease::Linear);
}

void Dice::StopTapAnimation() {
    // Killing the tween can leave the die at any size between 1 and 1.1, hence the reset that
    // follows.
    Engine::Tweens::KillTweensOf(GetTransform());
    GetTransform().SetLocalScale(Engine::Vec3::One());
}

}  // namespace Kestrune
