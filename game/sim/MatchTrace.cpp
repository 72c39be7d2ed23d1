/*
 * Turns the events of a match into JSON lines and running counts. The constructor subscribes to
 * the match-wide events, and AttachScene adds the dice, seats and results popup once the scene is
 * loaded. Handlers update the counts and hand a line to the writer given at construction. The end
 * line is the exception: it is held back until the results popup has ranked the seats, or written
 * at once when there is no popup. A trace that continues a resumed match starts from given counts
 * and leaves out the start line.
 */
#include "game/sim/MatchTrace.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/GameObject.h"
#include "game/battle/Bomb.h"
#include "game/match/GameManager.h"
#include "game/match_ui/GameResultsPopup.h"
#include "game/persistence/MatchSnapshot.h"
#include "game/persistence/SaveData.h"
#include "game/match/BombArming.h"
#include "game/battle/PieceBomb.h"
#include "game/match/BoardSetup.h"
#include "game/match/Dice.h"
#include "game/match/GameManager.h"
#include "game/match/GamePlay.h"
#include "game/match/Piece.h"
#include "game/match/Square.h"
#include "game/match/Player.h"

namespace Kestrune {

using namespace Engine;
using Enums::PlayerId;
using json = nlohmann::ordered_json;

namespace {

std::string Name(PlayerId id) { return std::string(Enums::ToString(id)); }

// tolower is undefined for negative values, which a plain char may hold, hence the cast to
// unsigned char.
std::string Lower(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// Gives a JSON null when no save state is present; WriteEnd tests for it and then writes no wallet
// line.
json MatchTrace::WalletLine() {
    if (!DataPersistence::SaveData::HasState()) return nullptr;
    const auto& state = DataPersistence::SaveData::State();
    return {{"e", "wallet"}, {"coins", state.Currency.Coins}, {"gems", state.Currency.Gems},
            {"earnings", state.Player.TotalEarnings}};
}

// Without a writer the lines are dropped, while the handlers go on counting.
void MatchTrace::Write(const json& line) const {
    if (m_Writer) m_Writer(line);
}

// The other constructor makes the subscriptions first; the counts are set afterwards, since a
// delegating constructor cannot initialise members itself. Both counts start alike, so a break
// before the next turn also goes back to these.
MatchTrace::MatchTrace(LineWriter writer, const Counts& counts) : MatchTrace(std::move(writer)) {
    m_Counts = counts;
    m_CountsAtTurn = counts;
    m_Continuing = true;
}

// The handlers capture this, so the trace must stay at one address while subscribed.
MatchTrace::MatchTrace(LineWriter writer, json startFields)
    : m_Writer(std::move(writer)), m_StartFields(std::move(startFields)) {
    m_Subscriptions.push_back(BoardSetup::OnBoardSetupComplete.Subscribe([this](const std::vector<Player*>& players) {
        const int count = static_cast<int>(GameManager::GetPlayerCount());
        json seats = json::array();
        // Walks the ids and not the players, so seats are listed in id order however the players
        // are ordered.
        for (int s = 0; s < 4; ++s) {
            const auto id = static_cast<PlayerId>(s);
            if (!GameManager::SeatPlays(id, GameManager::GetPlayerCount())) continue;
            for (Player* p : players)
                if (p->Id == id) seats.push_back({Name(id), std::string(Enums::ToString(p->GetColor()))});
        }
        std::vector<int> safe;
        for (GameObject* g : GameObject::FindGameObjectsWithTag("Safe")) safe.push_back(Square::NumberOf(g));
        // Sorted so that the line does not depend on the order in which the tagged squares are
        // found.
        std::sort(safe.begin(), safe.end());
        json line = {{"e", "start"}};
        // The object keeps insertion order, so these fields follow "e". One named like a field set
        // below, such as "mode", would keep its place but lose its value.
        for (const auto& [key, value] : m_StartFields.items()) line[key] = value;
        line["type"] = std::string(Enums::ToString(GameManager::GetGameType()));
        line["mode"] = std::string(Enums::ToString(GameManager::GetGameMode()));
        line["count"] = count;
        line["color"] = std::string(Enums::ToString(GameManager::GetPlayerColor()));
        line["bots"] = Lower(Enums::ToString(GameManager::GetBotLevel()));
        const auto seatOne = GameManager::GetSeatOneBot();
        line["seat_one"] = seatOne ? Lower(Enums::ToString(*seatOne)) : std::string("person");
        line["seats"] = seats;
        line["safe"] = safe;
        // A resumed match already has its start line. The piece subscriptions below are still
        // needed, as its pieces belong to a new engine.
        if (!m_Continuing) Write(line);
        // Moves are heard on the pieces themselves, before their seats hear them.
        for (Player* p : players)
            for (Piece* piece : p->GetPieces())
                m_Subscriptions.push_back(piece->MoveStart.Subscribe([this](Piece* x) {
                    ++m_Counts.Moves;
                    // The piece has not moved yet, so the landing square is its target. A piece at
                    // 10 with 4 steps pending is written as from 10 to 14.
                    GameObject* target = x->GetTargetSquare();
                    Write({{"e", "move"},
                           {"seat", Name(x->GetOwner())},
                           {"piece", x->Id()},
                           {"from", x->GetSquaresMoved()},
                           {"to", x->GetSquaresMoved() + x->GetPendingSteps()},
                           {"cell", Square::NumberOf(target)}});
                }));
    }));
    // The board as a resumed match lays it out: squares moved of every piece, by seat.
    m_Subscriptions.push_back(GamePlay::OnResumed.Subscribe([this](const std::vector<Player*>& players) {
        json pieces = json::object();
        for (Player* p : players) {
            json cells = json::array();
            for (int k = 0; k < 4; ++k) {
                // Stands for a piece the seat no longer lists. With pieces 0 and 2 left at 12 and
                // 30, the seat reads 12, PathLength, 30, PathLength, so a position in the list is
                // still a piece id.
                int cell = DataPersistence::MatchSnapshot::PathLength;
                for (Piece* piece : p->GetPieces())
                    if (piece->Id() == k) cell = piece->GetSquaresMoved();
                cells.push_back(cell);
            }
            pieces[Name(p->Id)] = cells;
        }
        Write({{"e", "resume"}, {"pieces", pieces}});
    }));
    m_Subscriptions.push_back(GamePlay::OnTurnStart.Subscribe([this](Player* p, bool forced) {
        // Taken before the turn adds a roll or move, so an interrupted match can go back to this
        // point and replay the turn.
        m_CountsAtTurn = m_Counts;
        Write({{"e", "turn"}, {"seat", Name(p->Id)}, {"forced_six", forced}});
    }));
    m_Subscriptions.push_back(Piece::OnPieceCaptured.Subscribe([this](Piece& by, Piece& victim) {
        ++m_Counts.Captures;
        Write({{"e", "capture"},
               {"seat", Name(by.GetOwner())},
               {"piece", by.Id()},
               {"victim", Name(victim.GetOwner())},
               {"victim_piece", victim.Id()},
               {"cell", Square::NumberOf(by.GetCurrentSquare())}});
    }));
    m_Subscriptions.push_back(Piece::OnPieceFinished.Subscribe([this](Piece& p) {
        Write({{"e", "home"}, {"seat", Name(p.GetOwner())}, {"piece", p.Id()}});
    }));
    m_Subscriptions.push_back(BombArming::OnArmed.Subscribe([this](Player& seat, const std::vector<int>& pieces) {
        ++m_Counts.Arms;
        Write({{"e", "arm"}, {"seat", Name(seat.Id)}, {"pieces", pieces}});
    }));
    m_Subscriptions.push_back(PieceBomb::OnPlaced.Subscribe([this](Piece& piece, GameObject& square) {
        ++m_Counts.Lays;
        Write({{"e", "lay"}, {"seat", Name(piece.GetOwner())}, {"piece", piece.Id()}, {"cell", Square::NumberOf(&square)}});
    }));
    m_Subscriptions.push_back(Bomb::OnDetonate.Subscribe([this](Bomb& bomb, Piece& victim) {
        ++m_Counts.Explosions;
        // The reference may be empty by now. The line then has an empty owner and piece -1 instead
        // of failing.
        const Piece* owner = bomb.BombPiece.Get();
        Write({{"e", "explode"},
               {"owner", owner ? Name(owner->GetOwner()) : std::string()},
               {"owner_piece", owner ? owner->Id() : -1},
               {"victim", Name(victim.GetOwner())},
               {"victim_piece", victim.Id()},
               {"cell", Square::NumberOf(bomb.GetGameObject().Parent())}});
    }));
    m_Subscriptions.push_back(GamePlay::OnGameEnd.Subscribe([this](Player* winner) {
        // MatchSimulator's Step reads this flag and plays no further frame once it is set.
        m_Counts.Ended = true;
        m_Counts.Winner = winner->Id;
        m_Counts.WinnerHasAllHome = winner->IsOutOfPieces();
        std::vector<Player*> seats;
        // Without a GamePlay object the scores and ranking stay empty, but the end line is still
        // prepared.
        if (auto* gp = Engine::Runtime::Current().FindObjectOfType<GamePlay>()) seats = gp->GetPlayers();
        json scores = json::array();
        m_Counts.Scores.clear();
        for (Player* p : seats) {
            scores.push_back({Name(p->Id), p->GetScore()});
            m_Counts.Scores.emplace_back(p->Id, p->GetScore());
        }
        // Runs after the scores are listed, which keep the seat order. Equal scores stay in that
        // order too: 10, 25, 25, 5 ranks the second seat, the third, the first, the fourth.
        std::stable_sort(seats.begin(), seats.end(), [](Player* a, Player* b) { return a->GetScore() > b->GetScore(); });
        json ranking = json::array();
        for (Player* p : seats) ranking.push_back(Name(p->Id));
        m_PendingEnd = {{"e", "end"}, {"winner", Name(winner->Id)}, {"scores", scores}, {"ranking", ranking}};
        // The results popup ranks the seats after this; its rewards complete the line.
        if (!m_ResultsAttached) WriteEnd(nullptr);
    }));
}

// Reached from the game's end with null rewards when there is no popup, or from the popup with its
// ranking.
void MatchTrace::WriteEnd(const std::vector<std::pair<PlayerId, int>>* rewards) {
    // Nothing is pending before the game ends or once the line is written, so a repeated ranking
    // adds no second end line.
    if (m_PendingEnd.is_null()) return;
    if (rewards) {
        json list = json::array();
        // A ranking may hold more entries than there are seats in play: with two players just its
        // first two are written.
        const size_t ranked = static_cast<size_t>(GameManager::GetPlayerCount());
        for (size_t i = 0; i < rewards->size() && i < ranked; ++i) list.push_back({Name((*rewards)[i].first), (*rewards)[i].second});
        m_PendingEnd["rewards"] = list;
    }
    Write(m_PendingEnd);
    // Emptied after writing, which is what makes a later call return early.
    m_PendingEnd = nullptr;
    if (json wallet = WalletLine(); !wallet.is_null()) Write(wallet);
}

void MatchTrace::AttachScene(Engine::Runtime& engine) {
    if (auto* results = engine.FindObjectOfType<GameResultsPopup>(true)) {
        // From here on the end of the game leaves its line to the popup, so set this only together
        // with the subscription below.
        m_ResultsAttached = true;
        m_Subscriptions.push_back(results->OnRanked.Subscribe([this](const GameResultsPopup::Ranking& r) { WriteEnd(&r); }));
    }
    // Rolls and empty rolls are heard on the dice and seats, ahead of the match's own listeners.
    for (Dice* d : engine.FindObjectsOfType<Dice>(true))
        m_Subscriptions.push_back(d->OnRoll.Subscribe([this](PlayerId id, int value) {
            ++m_Counts.Rolls;
            Write({{"e", "roll"}, {"seat", Name(id)}, {"value", value}});
        }));
    // Empty rolls are written but not counted; the roll itself is counted by the dice handler
    // above.
    for (Player* p : engine.FindObjectsOfType<Player>(true))
        m_Subscriptions.push_back(
            p->NothingToMove.Subscribe([this](PlayerId id) { Write({{"e", "none"}, {"seat", Name(id)}}); }));
}

}  // namespace Kestrune
