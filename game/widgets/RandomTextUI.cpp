/*
 * Finds the label in Awake and fills it once in Start, given a list.
 */
#include "game/widgets/RandomTextUI.h"

namespace Kestrune::UI {

void RandomTextUI::Awake() { m_Text = GetComponent<Engine::Text>(); }

void RandomTextUI::Start() {
    if (Engine::Text* t = m_Text.Get(); t && LoadingTexts) t->text = LoadingTexts->GetRandomText();
}

}  // namespace Kestrune::UI
