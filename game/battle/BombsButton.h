#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "game/battle/IBombsInventory.h"
#include "game/match/SeatBombs.h"

namespace Kestrune::Engine {
class AudioSource;
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace Kestrune::Engine

namespace Kestrune {

class Player;
class Popup;

// A seat's bombs button: shows the seat's stock and, pressed after a roll, spends one bomb to
// arm every movable piece that still holds its bomb. With an empty stock it opens the shop.
class BombsButton : public SeatBombs {
public:
    static constexpr float Duration = 0.25f;
    static constexpr float ActiveAlpha = 1.0f;
    static constexpr float InactiveAlpha = 0.5f;

    Engine::Ref<Engine::Text> CountText;
    Engine::Ref<Popup> ShopPopup;
    Engine::Ref<Engine::Image> IconImage;
    Engine::Ref<Engine::Text> CountImage;
    Engine::Ref<Engine::Button> ButtonRef;
    Engine::SpritePtr BlueSprite, GreenSprite, RedSprite, YellowSprite;
    Engine::Color BlueColor = Engine::Color::White(), GreenColor = Engine::Color::White(),
                  RedColor = Engine::Color::White(), YellowColor = Engine::Color::White();

    // The seat's button, when it has one.
    static BombsButton* Of(const Player& seat);

    void SetUpFor(Player& seat, std::optional<int> restoredBombs) override;
    std::optional<int> BombsLeft() const override;
    void SetBombsLeft(int left) override;
    void Init(Player* player, std::shared_ptr<Inventory::Bombs::IBombsInventory> inventory);
    bool IsInitialized() const { return m_Initialized; }
    Inventory::Bombs::IBombsInventory* GetInventory() const { return m_Inventory.get(); }
    Player* GetPlayer() const;
    bool IsSelectable() const;

    // Called by the seat.
    void EnableBombSelect() override;
    void DisableBombSelect() override;
    void HideBombIconOnPieces() override;

    // The button's click handler.
    void OnBombClicked();

    // A resumed turn whose arming was paid for before the break: its next press arms without
    // spending. Ends when the turn passes on.
    void SetPrepaidArming(bool prepaid) override { m_PrepaidArming = prepaid; }
    bool HasPrepaidArming() const override { return m_PrepaidArming; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void UpdateCount(int count);
    void UpdateColor();
    void Fade(float from, float to);
    Engine::CanvasGroup* Group();
    Engine::AudioSource* Sound();

    bool m_Initialized = false;
    Engine::Ref<Engine::CanvasGroup> m_CanvasGroup;
    Engine::Ref<Engine::AudioSource> m_AudioSource;
    Engine::Ref<Player> m_Player;
    std::shared_ptr<Inventory::Bombs::IBombsInventory> m_Inventory;
    Engine::Subscription m_CountSubscription;
    Engine::Subscription m_PurchaseSubscription;
    Engine::Tween m_Fade;
    int m_ClickListener = 0;
    bool m_PrepaidArming = false;
};

}  // namespace Kestrune
