/*
 * Runs a seat's bombs button: which stock it spends, what it shows, when it can be pressed and
 * what a press does. SetUpFor picks the stock and passes it to Init, which shows the count and
 * follows its changes. EnableBombSelect and DisableBombSelect open and close the time for a press.
 * OnBombClicked then spends a bomb and arms the seat's pieces through BombArming, or opens the
 * shop when the stock is empty.
 */
#include "game/battle/BombsButton.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/backend/GlobalEventsManager.h"
#include "game/match/BombArming.h"
#include "game/match/MatchState.h"
#include "game/battle/BombsInventory.h"
#include "game/battle/PieceBomb.h"
#include "game/battle/TempBombsInventory.h"
#include "game/match/GameManager.h"
#include "game/match/GamePlay.h"
#include "game/match/Piece.h"
#include "game/match/Player.h"
#include "game/widgets/Popup.h"
#include "game/persistence/SaveBatch.h"
#include "game/services/LudoAnalytics.h"

namespace Kestrune {

using namespace Engine;

// Null when the seat has no button or one of another type, so callers must check.
BombsButton* BombsButton::Of(const Player& seat) { return dynamic_cast<BombsButton*>(seat.GetBombsButton()); }

// In a Local game each seat gets a match stock of its own if the rules have one; otherwise the
// button is hidden and Init is not called. In other games every seat is initialised, but only
// player One's button is shown, and only when the rules have bombs.
void BombsButton::SetUpFor(Player& seat, std::optional<int> restoredBombs) {
    using namespace Inventory::Bombs;
    using Enums::PlayerId;
    GameObject* object = &GetGameObject();
    const PlayerId id = seat.GetPlayerId();
    const Rules::MatchSettings rules = GameManager::MatchRules();
    const bool battle = rules.HasBombs();
    if (GameManager::GetGameType() == Enums::GameType::Local) {
        if (rules.HasMatchBombStock()) {
            auto stock = std::make_shared<TempBombsInventory>();
            // Spends the difference from a fresh stock: with 5 in it and 2 restored, Use(3) leaves
            // 2. Done before Init, so the first count shown is the restored one.
            if (restoredBombs) stock->Use(stock->Get() - *restoredBombs);
            Init(&seat, stock);
        }
        else
            object->SetActive(false);
        return;
    }
    if (battle) {
        object->SetActive(id == PlayerId::One);
        Init(&seat, std::make_shared<BombsInventory>(id, id != PlayerId::One));
    } else {
        Init(&seat, std::make_shared<BombsInventory>(id, true));
        object->SetActive(false);
    }
}

std::optional<int> BombsButton::BombsLeft() const {
    if (const auto* stock = GetInventory()) return stock->Get();
    // No stock at all, which is different from a stock of 0.
    return std::nullopt;
}

void BombsButton::SetBombsLeft(int left) {
    // The stock is lowered by a difference, not set: from 4 to 1 means Use(3). Without a stock
    // nothing happens.
    if (auto* stock = GetInventory()) stock->Use(stock->Get() - left);
}

void BombsButton::Awake() {
    m_CanvasGroup = GetComponent<CanvasGroup>();
    m_AudioSource = GetComponent<AudioSource>();
    Ref<BombsButton> self(this);
    // The shop adds its bomb through a BombsInventory object of its own, so on a purchase this
    // button reads the count again from the one it holds.
    m_PurchaseSubscription = Shop::GlobalEventsManager::OnBombPurchase().Subscribe([self] {
        if (BombsButton* b = self.Get(); b && b->m_Inventory) b->UpdateCount(b->m_Inventory->Get());
    });
    if (Button* button = ButtonRef.Get())
        m_ClickListener = button->onClick.AddListener([self] {
            if (BombsButton* b = self.Get()) b->OnBombClicked();
        });
}

void BombsButton::OnDestroy() {
    m_PurchaseSubscription.Unsubscribe();
    m_CountSubscription.Unsubscribe();
    if (Button* button = ButtonRef.Get(); button && m_ClickListener) button->onClick.RemoveListener(m_ClickListener);
    m_Fade.Kill();
}

// The seat may initialise a button whose object has never been active (a bot's), so the
// companions are also looked up on first use.
CanvasGroup* BombsButton::Group() {
    if (!m_CanvasGroup) m_CanvasGroup = GetComponent<CanvasGroup>();
    return m_CanvasGroup.Get();
}

AudioSource* BombsButton::Sound() {
    if (!m_AudioSource) m_AudioSource = GetComponent<AudioSource>();
    return m_AudioSource.Get();
}

Player* BombsButton::GetPlayer() const { return m_Player.Get(); }

bool BombsButton::IsSelectable() const {
    const Button* button = ButtonRef.Get();
    return button && button->interactable;
}

// Can be called again with another stock. Without one the count shows 0.
void BombsButton::Init(Player* player, std::shared_ptr<Inventory::Bombs::IBombsInventory> inventory) {
    m_Player = player;
    m_Inventory = std::move(inventory);
    m_Initialized = true;
    // Shown by hand first, because the subscription below reports only later changes.
    UpdateCount(m_Inventory ? m_Inventory->Get() : 0);
    UpdateColor();
    // Drops the previous stock's listener, which would otherwise keep writing its count over the
    // new one.
    m_CountSubscription.Unsubscribe();
    if (m_Inventory) {
        Ref<BombsButton> self(this);
        m_CountSubscription = m_Inventory->OnCountChanged().Subscribe([self](int count) {
            if (BombsButton* b = self.Get()) b->UpdateCount(count);
        });
    }
}

void BombsButton::UpdateCount(int count) {
    if (Text* text = CountText.Get()) text->SetText(std::to_string(count));
}

void BombsButton::UpdateColor() {
    Text* badge = CountImage.Get();
    // White is set first, so it is what remains when there is no player or the colour is not one
    // of the four.
    if (badge) badge->color = Color::White();
    Player* player = m_Player.Get();
    if (!player) return;
    struct Look {
        SpritePtr sprite;
        Color face;
    };
    Look look;
    switch (player->GetColor()) {
        case Enums::PlayerColor::Blue: look = {BlueSprite, BlueColor}; break;
        case Enums::PlayerColor::Red: look = {RedSprite, RedColor}; break;
        case Enums::PlayerColor::Green: look = {GreenSprite, GreenColor}; break;
        case Enums::PlayerColor::Yellow: look = {YellowSprite, YellowColor}; break;
        default: return;  // only the white
    }
    if (Image* icon = IconImage.Get()) icon->SetSprite(look.sprite);
    if (badge) badge->color = look.face;
}

void BombsButton::Fade(float from, float to) {
    CanvasGroup* group = Group();
    if (!group) return;
    // Two fades at once would both write alpha, so the running one ends before the new one starts
    // from its own value.
    m_Fade.Kill();
    group->alpha = from;
    Ref<CanvasGroup> ref(group);
    m_Fade = Tweens::To<float>(
        group, [ref] { return ref ? ref->alpha : 0.0f; },
        [ref](float a) {
            if (CanvasGroup* g = ref.Get()) g->alpha = std::clamp(a, 0.0f, 1.0f);
        },
        to, Duration);
}

// Makes the button pressable if at least one enabled piece has an available bomb holder. Each
// early return leaves the button as it was.
void BombsButton::EnableBombSelect() {
    if (!GameManager::MatchRules().HasBombs()) return;
    Player* player = m_Player.Get();
    Button* button = ButtonRef.Get();
    if (!player || !button) return;
    const auto pieces = player->GetPieces();
    const bool any = std::any_of(pieces.begin(), pieces.end(), [](Piece* p) {
        const CarriedBomb* holder = p->PieceBombRef();
        return p->IsEnabled() && holder && holder->IsAvailable();
    });
    if (!any) return;
    button->interactable = true;
    Fade(InactiveAlpha, ActiveAlpha);
}

void BombsButton::DisableBombSelect() {
    Button* button = ButtonRef.Get();
    // Without this check a button already off would jump to ActiveAlpha and dim again.
    if (!button || !button->interactable) return;
    button->interactable = false;
    Fade(ActiveAlpha, InactiveAlpha);
}

void BombsButton::HideBombIconOnPieces() {
    Player* player = m_Player.Get();
    if (!player) return;
    const Piece* moving = GamePlay::CurrentPiece();
    for (Piece* p : player->GetPieces()) {
        // The piece now moving keeps its icon. With no current piece, all of the seat's icons are
        // hidden.
        if (moving && p->Id() == moving->Id()) continue;
        if (CarriedBomb* holder = p->PieceBombRef()) holder->Hide();
    }
}

void BombsButton::OnBombClicked() {
    if (!m_Initialized) return;
    Player* player = m_Player.Get();
    // Read before anything is spent; the test after Use compares against it.
    const int count = m_Inventory ? m_Inventory->Get() : 0;
    if (player)
        LudoAnalytics::LogEvent(LudoAnalytics::EventClickBombsButton,
                                {{"player_id", Enums::ToString(player->Id)},
                                 {"player_color", Enums::ToString(player->GetColor())},
                                 {"player_name", player->GetName()},
                                 {"bomb_count", std::to_string(count)}});
    // A prepaid arming goes through even with an empty stock and spends nothing. The flag is
    // cleared on use, so it covers a single press.
    if (count > 0 || m_PrepaidArming) {
        if (AudioSource* sound = Sound()) sound->Play();
        if (m_PrepaidArming) {
            m_PrepaidArming = false;
        } else {
            // A stored bomb and the turn's snapshot saying it was spent reach the disk together:
            // a kill before the turn resolves replays it, and the replay must not charge again.
            // A pass-and-play stock is the match's own and goes back with the snapshot.
            DataPersistence::SaveBatch spend;
            // The stock can't be null here: without a prepaid arming this branch needs a count
            // above 0, and a missing stock counts as 0.
            m_Inventory->Use(1);
            // Reported only if the stock really went down: 3 to 2 raises it, a stock still at 3
            // after Use does not.
            if (player && m_Inventory->Get() < count && !GameManager::MatchRules().HasMatchBombStock())
                GamePlay::OnBombPaid.Raise(*player);
        }
        // Closed before the pieces are armed, so one opening of the button spends one bomb at
        // most.
        DisableBombSelect();
        if (!player) return;
        std::vector<Piece*> armed;
        for (Piece* p : player->GetPieces())
            if (p->IsEnabled()) armed.push_back(p);
        // Recorded for human seats only, and before Arm runs.
        if (!player->IsBot()) MatchState::Get().Record.Arm(player->Id);
        BombArming::Arm(*player, armed);
        return;
    }
    // Reached only with a count of 0 and nothing prepaid. The button stays pressable, so the
    // player can press again after buying.
    if (Popup* shop = ShopPopup.Get()) shop->Open();
}

}  // namespace Kestrune
