#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Kestrune::Engine {
class Text;
}

namespace Kestrune {
class Popup;
}

namespace Kestrune::UI {

// What a wallet "+" offers before its rewarded advertisement, and what the advertisement gave:
// "Watch a short video and get 100 coins." with No thanks / Watch; it stays up behind the video
// and then says "You got 100 coins." (or that nothing was added) with OK. Each Watch is one
// ticket: an answer to an older one is dropped; "nothing" is said once, and a reward reported
// after it still has the last word.
class RewardOfferPopup : public Engine::Component {
public:
    Engine::Ref<Engine::Text> MessageText;
    Engine::Ref<Engine::GameObject> OfferButtons;
    Engine::Ref<Engine::GameObject> DoneButton;

    static std::string OfferLine(int amount, const std::string& unit);
    static std::string GivenLine(int amount, const std::string& unit);
    static constexpr const char* NothingLine = "Nothing was added: the video did not play to its end.";
    static constexpr const char* PlayingLine = "Enjoy the video...";

    // Opens with the offer; Watch runs `watch` with its ticket, which reports back through
    // Given or NotGiven.
    void Ask(int amount, const std::string& unit, std::function<void(int ticket)> watch);
    void Given(int ticket, int amount, const std::string& unit);
    void NotGiven(int ticket);
    // Bound to the buttons.
    void Watch();
    void Close();

protected:
    void Awake() override;

private:
    enum class Face { Offer, Waiting, Done };
    void Say(const std::string& line, Face face);

    Engine::Ref<Popup> m_Popup;
    std::function<void(int)> m_Watch;
    int m_Ticket = 0;
    bool m_Answered = false;
    bool m_Given = false;
};

}  // namespace Kestrune::UI
