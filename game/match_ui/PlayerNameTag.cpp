/*
 * Puts a name into the Text component on the same object.
 */
#include "game/match_ui/PlayerNameTag.h"

#include "engine/ui/Text.h"

namespace Kestrune {

void PlayerNameTag::Awake() { m_Text = GetComponent<Engine::Text>(); }

void PlayerNameTag::SetName(const std::string& name) {
    m_Shown = name;
    // Lets a name set before Awake still reach the label.
    if (!m_Text) m_Text = GetComponent<Engine::Text>();
    if (Engine::Text* text = m_Text.Get()) text->SetText(name);
}

}  // namespace Kestrune
