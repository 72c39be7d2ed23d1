#pragma once
#include <string>
#include <utility>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Kestrune {

class Popup;

// The offer shown when the entry fee cannot be paid: a rewarded advertisement worth Reward
// coins. A watched one credits the coins (they count as earnings), closes the offer and raises
// OnAdWatched; one not watched leaves the offer open.
class EntryAdPopup : public Engine::Component {
public:
    static constexpr int Reward = 100;

    Engine::Ref<Engine::Text> RewardText;
    Engine::Event<> OnAdWatched;
    // The completion token of the advertisement just watched, once: it pays the match's fee on
    // the server.
    std::string TakeToken() { return std::exchange(m_Token, std::string()); }

    void Open();
    void Close();
    // The watch button.
    void OnWatchAdPress();

protected:
    void Awake() override;
    void Start() override;

private:
    std::string m_Token;
    Engine::Ref<Popup> m_Popup;
};

}  // namespace Kestrune
