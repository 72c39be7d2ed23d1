#include "game/match/Player.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Random.h"
#include "game/match/BotStrategy.h"
#include "game/match/MatchSpeed.h"
#include "game/common/Constants.h"
#include "game/match/AvatarView.h"
#include "game/match/BoardSetup.h"
#include "game/match/BombArming.h"
#include "game/match/CarriedBomb.h"
#include "game/match/Dice.h"
#include "game/match/GameManager.h"
#include "game/match/NameTagView.h"
#include "game/match/Piece.h"
#include "game/match/SeatBombs.h"
#include "game/match/TimerView.h"
#include "game/match/YieldInstructions.h"
#include "game/wallet/ProfileManager.h"

namespace Kestrune {

using Enums::PlayerId;

bool Player::IsBot() const { return GameManager::MatchRules().IsBot(static_cast<Rules::PlayerId>(Id)); }

Enums::BotLevel Player::GetBotLevel() const {
    return static_cast<Enums::BotLevel>(GameManager::MatchRules().BotLevelOf(static_cast<Rules::PlayerId>(Id)));
}

// Pieces already home have left m_Pieces and so are missing from the board. Before the board
// set-up completes m_Seats is empty, and so is the result. The pointers are raw, meant for use at
// once and not for keeping.
BotStrategy::Board Player::GetBoard() const {
    BotStrategy::Board board;
    for (const auto& ref : m_Seats)
        if (const Player* seat = ref.Get())
            for (const auto& piece : seat->m_Pieces)
                if (const Piece* p = piece.Get()) board.Pieces.push_back(p);
    return board;
}

void Player::OnEnable() {
    DisableBombsButton();
    SetManualRollEnabled(false);
    ListenWhileEnabled(BoardSetup::OnBoardSetupComplete.Subscribe(
        [this](const std::vector<Player*>& players) { OnBoardSetupComplete(players); }));
}

void Player::Start() {
    ShowTimer(false);
    if (Dice* dice = PlayerDice.Get()) dice->SetBotDice(IsBot());
    SetName();
    // Pass-and-play has no advertisements, so no manual roll either.
    if (GameManager::GetGameType() == Enums::GameType::Local) {
        if (Engine::GameObject* button = ManualRollButton.Get()) button->SetActive(false);
        // With the reference dropped, later calls of SetManualRollEnabled return early, so nothing
        // touches the hidden button again.
        ManualRollButton.Reset();
    }
}

// The listeners capture `this` and must not outlive the seat.
void Player::OnDestroy() {
    m_Pieces.clear();
    m_MovablePieces.clear();
    m_PieceSubscriptions.clear();
    m_RollSubscription.Unsubscribe();
}

void Player::SetName() {
    std::string base;
    if (auto* data = ProfileManager::TryData()) base = data->Name;
    if (base.empty()) base = Constants::DefaultPlayerName();
    if (Id == PlayerId::One) {
        m_Name = m_ShownName = base;
        if (NameTagView* tag = NameTag.Get()) tag->SetName(base + " (You)");
    } else {
        // The seat's name (what analytics hears) is a bot's in pass-and-play too; the tag on
        // screen tells the people passing the device which seat is theirs.
        const std::string number = std::to_string(static_cast<int>(Id) + 1);
        m_Name = "Bot " + number;
        const bool person = GameManager::GetGameType() == Enums::GameType::Local;
        m_ShownName = person ? "Player " + number : m_Name;
        if (NameTagView* tag = NameTag.Get()) tag->SetName(m_ShownName);
    }
}

void Player::SetColor(Enums::PlayerColor color) {
    m_Color = color;
    if (AvatarView* avatar = AvatarRef.Get()) avatar->SetColor(color);
    if (TimerView* timer = TimerRef.Get()) timer->SetColor(color);
}

// Whether the piece is a bot's is decided here, once, so the match settings must be in place
// before pieces are added.
void Player::AddPiece(Piece* piece) {
    if (!piece) return;
    piece->SetBotPiece(IsBot());
    m_Pieces.emplace_back(piece);
}

// Returns a fresh list of the pieces that still exist, so a caller can loop over it while m_Pieces
// changes.
std::vector<Piece*> Player::GetPieces() const {
    std::vector<Piece*> out;
    for (const auto& ref : m_Pieces)
        if (Piece* p = ref.Get()) out.push_back(p);
    return out;
}

std::vector<Piece*> Player::GetMovablePieces() const {
    std::vector<Piece*> out;
    for (const auto& ref : m_MovablePieces)
        if (Piece* p = ref.Get()) out.push_back(p);
    return out;
}

AvatarView* Player::GetAvatar() const { return AvatarRef.Get(); }

Rules::SeatState* Player::CoreSeat() const {
    MatchState* match = MatchState::Find();
    if (!match) return nullptr;
    for (auto& seat : match->CoreAsIs().Seats)
        if (seat.Id == static_cast<Rules::PlayerId>(Id)) return &seat;
    return nullptr;
}

bool Player::IsFreeTurnTaken() const {
    const Rules::SeatState* seat = CoreSeat();
    return seat && seat->ForcedSixTaken;
}

int Player::GetCurrentToken() const {
    const Rules::SeatState* seat = CoreSeat();
    return seat ? seat->Token : 0;
}

int Player::GetSkipTurns() const {
    const Rules::SeatState* seat = CoreSeat();
    return seat ? seat->SkipTurns : 0;
}

int Player::GetScore() const {
    if (MatchState* match = MatchState::Find())
        if (const Rules::SeatState* seat = match->Core().FindSeat(static_cast<Rules::PlayerId>(Id))) return seat->Score();
    return 0;
}

void Player::OnBoardSetupComplete(const std::vector<Player*>& players) {
    // Kept so that GetBoard can show a bot the other seats' pieces as well as its own.
    m_Seats.assign(players.begin(), players.end());
    SetUpBombsButton();
    if (Dice* dice = PlayerDice.Get())
        m_RollSubscription = dice->OnRoll.Subscribe([this](PlayerId id, int value) { OnRoll(id, value); });
    for (Piece* piece : GetPieces()) {
        // Assigning replaces (and so drops) an earlier pair of listeners of this seat.
        m_PieceSubscriptions[piece->InstanceId().Packed()] = {
            piece->MoveStart.Subscribe([this](Piece* p) { OnPieceMoveStart(p); }),
            piece->MoveEnd.Subscribe([this](Piece* p) { OnPieceMoveEnd(p); })};
    }
}

void Player::EnableTap() {
    if (Dice* dice = PlayerDice.Get()) dice->EnableDice();
    if (IsBot()) {
        // Drops a roll still waiting from an earlier call, so at most one automatic roll is
        // pending.
        m_BotRoll.Cancel();
        m_BotRoll = YieldInstructions::After(*this, BotDelay, [this] {
            if (Dice* dice = PlayerDice.Get()) dice->AutoRoll();
        });
        return;
    }
    const auto pieces = GetPieces();
    // Also true for an empty list, so the manual roll is offered only when at least one piece is
    // out of the yard.
    const bool allInYard = std::all_of(pieces.begin(), pieces.end(), [](Piece* p) { return p->IsAtBase(); });
    if (!allInYard) SetManualRollEnabled(true);
}

void Player::DisableTap() {
    if (Dice* dice = PlayerDice.Get()) dice->DisableDice();
    // The turn passes on: an arming paid before a break belonged to the turn replayed.
    if (SeatBombs* button = GetBombsButton()) button->SetPrepaidArming(false);
    DeactivatePieces();
    // A turn that ended with nothing to move must not leave the button live for the other
    // seats' turns: it would roll this seat's die out of turn.
    SetManualRollEnabled(false);
}

void Player::DeactivatePieces() {
    for (Piece* p : GetPieces()) p->Deactivate();
}

void Player::OnRoll(PlayerId id, int value) {
    if (id != Id) return;
    DeactivatePieces();
    MatchState& match = MatchState::Get();
    Rules::MatchState& rules = match.Core();
    // A face set over the turn's six (the manual roll, a tool) is the face the seat rolled.
    if (value != 6) rules.ForcedSixDue = false;
    match.Follow(rules.Roll(value));
    // With nothing to move the rules have already given the next turn.
    const std::vector<int> movable = rules.AwaitingMove ? rules.MovablePieces() : std::vector<int>{};
    for (Piece* p : GetPieces())
        if (std::find(movable.begin(), movable.end(), p->Id()) != movable.end()) p->ActivateWithToken(value);
    if (!movable.empty()) {
        AutoMoveOrWait();
        EnableBombsButton();
    } else {
        NothingToMove.Raise(Id);
    }
}

void Player::AutoMoveOrWait() {
    m_MovablePieces.clear();
    for (Piece* p : GetPieces())
        if (p->IsEnabled()) m_MovablePieces.emplace_back(p);
    const bool bot = IsBot();
    if (bot || m_MovablePieces.size() == 1) ShowTimer(true);
    if (!bot) return;  // a person taps; with a single choice the timer's end moves it
    const float duration = TimerRef ? TimerRef->GetDuration() : 2.0f;
    const float delay = MatchSpeed::BotWait(duration);
    m_BotMove.Cancel();
    m_BotMove = YieldInstructions::After(*this, delay, [this] { StartAutoMove(); });
}

void Player::StartAutoMove() {
    if (m_MovablePieces.empty()) return;
    m_AutoMove.Cancel();
    m_AutoMove = YieldInstructions::After(*this, YieldInstructions::RollAnimationDelay, [this] {
        auto movable = GetMovablePieces();
        if (movable.empty()) return;
        // A person's single piece the timer moves is an Easy bot's choice: the only one.
        const bool bot = IsBot();
        const Enums::BotLevel level = bot ? GetBotLevel() : Enums::BotLevel::Easy;
        const BotStrategy::Board board = level == Enums::BotLevel::Easy ? BotStrategy::Board{} : GetBoard();
        Piece* piece = BotStrategy::ChooseMove(level, movable, board, MatchState::Get().Bots);
        if (bot) ArmBombsIfChosen(piece);
        if (!bot) MatchState::Get().Record.NextMoveByTimer = true;
        piece->StartMove();
    });
}

// The choices of the last roll are withdrawn first, so no piece can still move by the old number
// while the die rolls.
void Player::EnableAndRoll() {
    DeactivatePieces();
    if (Dice* dice = PlayerDice.Get()) dice->EnableAndRoll();
}

// Turns a face into the die's zero-based index: 6 becomes 5, and out-of-range values are pulled in
// first, so 0 gives index 0 and 9 gives 5.
void Player::SetDiceRoll(int roll) {
    if (Dice* dice = PlayerDice.Get()) dice->PreConfigureRollIdx(std::clamp(roll, 1, 6) - 1);
}

// Runs inside Piece::Move after the step count was taken, so deactivating the moving piece here
// does not shorten its walk.
void Player::OnPieceMoveStart(Piece*) {
    ShowTimer(false);
    DeactivatePieces();
    DisableBombsButton();
    SetManualRollEnabled(false);
}

void Player::OnPieceMoveEnd(Piece* piece) {
    DeactivatePieces();
    if (piece && piece->IsAtEnd()) {
        m_PieceSubscriptions.erase(piece->InstanceId().Packed());
        std::erase_if(m_Pieces, [piece](const Engine::Ref<Piece>& r) { return r.Get() == piece; });
        std::erase_if(m_MovablePieces, [piece](const Engine::Ref<Piece>& r) { return r.Get() == piece; });
    }
    AfterMoveBombs(piece);
    PieceMoved.Raise(Id);
}

// Destroys the pieces still in play; those already home left m_Pieces earlier and are not touched.
void Player::Remove() {
    for (Piece* p : GetPieces()) Engine::GameObject::Destroy(&p->GetGameObject());
    m_Pieces.clear();
    m_MovablePieces.clear();
    m_PieceSubscriptions.clear();
    GetGameObject().SetActive(false);
}

void Player::ShowTimer(bool shown) {
    if (TimerView* timer = TimerRef.Get()) timer->GetGameObject().SetActive(shown);
}

// ---- hooks for the bombs and manual-roll buttons

SeatBombs* Player::GetBombsButton() const {
    Engine::GameObject* g = BombsButton.Get();
    return g ? g->GetComponent<SeatBombs>() : nullptr;
}

void Player::SetUpBombsButton() {
    Engine::GameObject* object = BombsButton.Get();
    SeatBombs* button = GetBombsButton();
    if (!object || !button || !object->ActiveInHierarchy()) return;
    button->SetUpFor(*this, m_RestoredBombs);
}

void Player::EnableBombsButton() {
    Engine::GameObject* object = BombsButton.Get();
    if (SeatBombs* button = GetBombsButton(); button && object->ActiveInHierarchy()) button->EnableBombSelect();
}

void Player::DisableBombsButton() {
    if (SeatBombs* button = GetBombsButton()) {
        button->DisableBombSelect();
        button->HideBombIconOnPieces();
    }
}

void Player::Restore(const DataPersistence::MatchSnapshot::Seat& seat) {
    using Bomb = DataPersistence::MatchSnapshot::BombState;
    std::vector<Piece*> pieces = GetPieces();
    std::sort(pieces.begin(), pieces.end(), [](Piece* a, Piece* b) { return a->Id() < b->Id(); });
    for (size_t k = 0; k < pieces.size() && k < seat.Pieces.size(); ++k) {
        Piece* piece = pieces[k];
        const auto& state = seat.Pieces[k];
        // Into the rules first, then drawn as they have it.
        piece->PlaceAt(state.Cell);
        if (CarriedBomb* holder = piece->PieceBombRef()) {
            switch (state.Bomb) {
                case Bomb::Carried: holder->Hide(); break;
                case Bomb::Armed: holder->Show(); break;
                case Bomb::Laid:
                    if (Engine::GameObject* cell = piece->CellAt(state.BombCell))
                        holder->LieAgain(cell->GetTransform(), state.BombCell);
                    break;
                case Bomb::None:
                    if (holder->IsAvailable()) holder->Spend();
                    break;
            }
        }
        if (piece->IsAtEnd()) {
            // The roll its homecoming earns comes once the six it came home with is played.
            if (seat.HomeRollDue && !GameManager::GetLastMovedPiece())
                MatchState::Get().CoreAsIs().LastMoved = piece->RulesRef();
            // Home before the break: out of play, as a finished move leaves it.
            m_PieceSubscriptions.erase(piece->InstanceId().Packed());
            std::erase_if(m_Pieces, [piece](const Engine::Ref<Piece>& r) { return r.Get() == piece; });
        }
    }
    // The seat looks as it did: its die's design and last face, its avatar's face.
    if (Dice* dice = PlayerDice.Get()) dice->Resume(seat.DiceDesign, seat.LastFace);
    if (AvatarView* avatar = AvatarRef.Get(); avatar && seat.Face >= 0) avatar->SetFaceNumber(seat.Face);
    if (Rules::SeatState* rules = CoreSeat()) {
        rules->SkipTurns = seat.SkipTurns;
        rules->ForcedSixTaken = seat.FreeTurnTaken;
    }
    // The stored stock already lost this turn's bomb; a pass-and-play stock is restored as
    // it stood when the turn began, so it pays again.
    if (SeatBombs* button = GetBombsButton())
        button->SetPrepaidArming(seat.BombPaid && !GameManager::MatchRules().HasMatchBombStock());
    if (GameManager::MatchRules().HasMatchBombStock()) {
        // The stock is the match's own; set up already, or when the button is set up.
        m_RestoredBombs = seat.BombsLeft;
        if (SeatBombs* button = GetBombsButton())
            button->SetBombsLeft(seat.BombsLeft);
    }
}

// The bombs as the rules left them once the move is over: a seat that lays from its button lays
// the bombs the rules laid for it; any other has put its shown bombs away (a finished piece's too).
void Player::AfterMoveBombs(Piece* piece) {
    if (piece && piece->IsAtEnd())
        if (CarriedBomb* holder = piece->PieceBombRef()) holder->Hide();
    MatchState& match = MatchState::Get();
    const bool fromButton = match.CoreAsIs().Settings.LaysFromButton(static_cast<Rules::PlayerId>(Id));
    for (Piece* p : GetPieces()) {
        if (fromButton && match.TakeDecided(Rules::MatchEvent::Kind::Lay, Id, p->Id())) p->DrawLaidBomb();
        if (!fromButton)
            if (CarriedBomb* holder = p->PieceBombRef()) holder->Hide();
    }
}

void Player::ArmBombsIfChosen(Piece* piece) {
    if (!piece || !BombArming::CanArmOnto(*piece)) return;
    const Enums::BotLevel level = GetBotLevel();
    // At Easy the choice is left to BombArming; the higher levels first ask the strategy, which
    // weighs the piece against the whole board.
    if (level == Enums::BotLevel::Easy)
        BombArming::BotEnableBomb(*this);
    else if (BotStrategy::WantsBomb(level, *piece, GetBoard()))
        BombArming::BotArm(*this);
}

void Player::SetManualRollEnabled(bool enabled) {
    Engine::GameObject* object = ManualRollButton.Get();
    // On a bot's seat nothing changes, m_ManualRollEnabled included, so that flag only follows a
    // person's button.
    if (!object || IsBot()) return;
    m_ManualRollEnabled = enabled;
    if (auto* button = object->GetComponent<Engine::Button>()) button->interactable = enabled;
    if (auto* group = object->GetComponent<Engine::CanvasGroup>()) group->alpha = enabled ? 1.0f : 0.5f;
}

}  // namespace Kestrune
