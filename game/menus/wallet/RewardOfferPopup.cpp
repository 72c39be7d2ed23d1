/*
 * Moves the popup from offer to waiting to outcome: Ask stores the callback, Watch runs it with a
 * fresh ticket, and Given or NotGiven shows how it ended. Ask and Close advance the ticket too, so
 * an answer to an earlier Watch no longer matches.
 */
#include "game/menus/wallet/RewardOfferPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/widgets/Popup.h"

namespace Kestrune::UI {

std::string RewardOfferPopup::OfferLine(int amount, const std::string& unit) {
    return "Watch a short video and get " + std::to_string(amount) + " " + unit + ".";
}

std::string RewardOfferPopup::GivenLine(int amount, const std::string& unit) {
    return "You got " + std::to_string(amount) + " " + unit + ".";
}

void RewardOfferPopup::Awake() { m_Popup = GetComponent<Popup>(); }

// Waiting matches neither test below, so both button groups are hidden while the video plays.
void RewardOfferPopup::Say(const std::string& line, Face face) {
    if (Engine::Text* t = MessageText.Get()) t->text = line;
    if (Engine::GameObject* g = OfferButtons.Get()) g->SetActive(face == Face::Offer);
    if (Engine::GameObject* g = DoneButton.Get()) g->SetActive(face == Face::Done);
}

void RewardOfferPopup::Ask(int amount, const std::string& unit, std::function<void(int)> watch) {
    m_Watch = std::move(watch);
    ++m_Ticket;  // until Watch, no answer is waited for
    Say(OfferLine(amount, unit), Face::Offer);
    if (Popup* p = m_Popup.Get()) p->Open();
}

void RewardOfferPopup::Watch() {
    // Taken out before it runs, so a second press finds nothing to call. The explicit null is
    // needed because a moved-from std::function may still hold something.
    auto watch = std::move(m_Watch);
    m_Watch = nullptr;
    if (!watch) return;
    ++m_Ticket;
    m_Answered = m_Given = false;
    // Shown before the callback runs: an answer given inside that call must not be overwritten by
    // the waiting line.
    Say(PlayingLine, Face::Waiting);
    watch(m_Ticket);
}

void RewardOfferPopup::Given(int ticket, int amount, const std::string& unit) {
    // A network may report the close before the reward: the reward still has the last word.
    if (ticket != m_Ticket || m_Given) return;
    // Setting m_Answered as well makes a later NotGiven return early.
    m_Given = m_Answered = true;
    Say(GivenLine(amount, unit), Face::Done);
}

void RewardOfferPopup::NotGiven(int ticket) {
    if (ticket != m_Ticket || m_Answered) return;
    m_Answered = true;
    Say(NothingLine, Face::Done);
}

void RewardOfferPopup::Close() {
    m_Watch = nullptr;
    ++m_Ticket;  // a late answer to what was closed is dropped
    if (Popup* p = m_Popup.Get()) p->Close();
}

}  // namespace Kestrune::UI
