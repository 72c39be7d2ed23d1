#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "game/common/Enums.h"
#include "game/inventory/DiceSettingsScriptable.h"
#include "game/persistence/DefaultItems.h"
#include "game/persistence/InventoryItem.h"
#include "game/common/DiceFaceCounts.h"

namespace Kestrune {

class DiceRollController;

// A seat's die. The seat's person taps it (a bot's rolls by itself); a roll lands on a uniform
// face, or on the face preset for exactly one roll, and reports seat and value.
class Dice : public Engine::Component {
public:
    using DesignList = std::vector<std::shared_ptr<const Scriptables::DiceSettingsScriptable>>;

    Enums::PlayerId Id = Enums::PlayerId::One;
    bool InitWithBlank = true;
    Engine::Ref<Engine::GameObject> DiceMesh;
    Engine::Ref<DiceRollController> RollController;
    Engine::Ref<Engine::GameObject> HandIcon;
    // The dice designs in their stable order and the profile's active one (set by the scene).
    DesignList Designs;
    std::string ActiveDesignId;

    Engine::Event<Enums::PlayerId, int> OnRoll;       // seat, face 1-6, when a roll has finished
    Engine::Event<Enums::PlayerId, int> OnRollStart;  // seat, a random face index 0-5

    void EnableDice();
    void DisableDice();
    void EnableAndRoll();
    // Rolls once no piece is flying home.
    void AutoRoll();
    // Face index (0-5) the next roll must show; -1 for none. The roll is counted as `kind`: a
    // face the player chose unless the turn rule forces the six.
    void PreConfigureRollIdx(int index, DiceRollKind kind = DiceRollKind::Chosen) {
        m_PreConfiguredIdx = index;
        m_PresetKind = index == -1 ? DiceRollKind::Random : kind;
    }
    void SetBotDice(bool bot) { m_IsBotDice = bot; }
    // The die's button.
    void Tap();

    bool IsDiceEnabled() const { return m_DiceEnabled; }
    bool IsRolling() const { return m_DiceRolling; }
    bool IsBotDice() const { return m_IsBotDice; }
    int GetPreConfiguredIdx() const { return m_PreConfiguredIdx; }
    DiceRollKind GetPresetKind() const { return m_PresetKind; }
    int GetRolledIdx() const { return m_RolledIdx; }
    const Scriptables::DiceSettingsScriptable* GetSettings() const { return m_Settings.get(); }
    // Whether the body shows its faces (false: the blank look).
    bool ShowsFaces() const { return m_ShowFaces; }
    // The design it was given; empty without one.
    std::string DesignId() const;
    // The face (1-6) its last roll shows still; 0 while it looks blank.
    int LastFace() const { return m_ShowFaces ? m_RolledIdx + 1 : 0; }
    // A resumed match: the design it had, and the face its last roll showed (0: blank).
    void Resume(const std::string& designId, int lastFace);

    // The record of the default dice design.
    static Inventory::InventoryItem Create() { return DataPersistence::DefaultItems::Dice(); }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void ChooseDesign();
    void StartRoll();
    void Roll();
    void RollComplete(int faceIndex, DiceRollKind kind);
    void StartTapAnimation();
    void StopTapAnimation();
    void SetHandShown(bool shown);
    void SetButtonInteractable(bool interactable);
    void ApplyLook();

    std::shared_ptr<const Scriptables::DiceSettingsScriptable> m_Settings;
    bool m_DiceEnabled = false;
    bool m_IsBotDice = false;
    bool m_DiceRolling = false;
    bool m_ShowFaces = false;
    bool m_TapAnimating = false;
    int m_PreConfiguredIdx = -1;
    DiceRollKind m_PresetKind = DiceRollKind::Random;
    int m_RolledIdx = 0;
    Engine::CallHandle m_AutoRoll;
};

}  // namespace Kestrune
