/*
 * Recounts the pieces on a cell whenever a piece enters or leaves its trigger, then hands the
 * result to the arranger on the same object. Each count replaces the previous list, so
 * GetCountedPieces tells the state at the last count and skips pieces destroyed since.
 */
#include "game/match/Square.h"

#include <string>

#include "engine/physics2d/Collider2D.h"
#include "game/match/MatchPhysics.h"
#include "game/match/Piece.h"
#include "game/match/SquarePieceArranger.h"

namespace Kestrune {

int Square::NumberOf(const Engine::GameObject* cell) {
    if (!cell) return 0;
    try {
        // stoi stops at the first non-digit, so "12" and "12a" both give 12; a name that does not
        // begin with a number, or one too large for int, throws and gives 0.
        return std::stoi(cell->Name());
    } catch (const std::exception&) {
        return 0;
    }
}

void Square::Awake() {
    m_Colliders.clear();
    m_SquarePieceArranger = GetComponent<SquarePieceArranger>();
}

void Square::OnDestroy() { m_Colliders.clear(); }

bool Square::HasABomb() const { return GetGameObject().FindChild("Bomb") != nullptr; }

std::vector<Piece*> Square::GetCountedPieces() const {
    std::vector<Piece*> out;
    for (const auto& ref : m_Colliders)
        if (Engine::GameObject* g = ref.Get())
            if (Piece* p = g->GetComponent<Piece>()) out.push_back(p);
    return out;
}

void Square::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (other.GetGameObject().CompareTag("Piece"))
        if (Piece* p = other.GetGameObject().GetComponent<Piece>()) CountAndLayOut(*p);
}

void Square::OnTriggerExit2D(Engine::Collider2D& other) {
    if (other.GetGameObject().CompareTag("Piece"))
        if (Piece* p = other.GetGameObject().GetComponent<Piece>()) CountAndLayOut(*p);
}


void Square::CountAndLayOut(Piece& piece) {
    m_Colliders.clear();
    for (Engine::GameObject* g : MatchPhysics::Overlap(GetTransform().Position(), CountRadius, true, MaxCount))
        m_Colliders.emplace_back(g);
    SquarePieceArranger* arranger = m_SquarePieceArranger.Get();
    if (m_Colliders.empty() || !arranger) return;
    if (m_Colliders.size() > 1) {
        arranger->Arrange(m_Colliders, GetGameObject().GetRectTransform(), piece);
        return;
    }
    // The piece that left may lie outside the count, so it is reset on its own first. If the list
    // holds it too, the second reset finds it no longer arranged and does nothing.
    arranger->ResetToNormal(piece, SquarePieceArranger::Duration);
    arranger->ResetToNormal(m_Colliders);
}

}  // namespace Kestrune
