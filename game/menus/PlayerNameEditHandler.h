#pragma once
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace Kestrune::UI {

// The player's name on the profile, with its edit / save toggle. Return saves as the toggle does,
// Escape closes the editor keeping the old name. Leading and trailing spaces go; an empty name
// keeps the editor open, as does one the game cannot use (too long, or holding characters that
// would disguise it), with the reason in `ErrorText`.
class PlayerNameEditHandler : public Engine::Component {
public:
    static constexpr size_t MaxLength = 30;  // characters (code points), as the backend allows

    Engine::Ref<Engine::Text> DisplayName;
    Engine::Ref<Engine::InputField> InputObject;
    Engine::Ref<Engine::GameObject> EditIcon;
    Engine::Ref<Engine::GameObject> SaveIcon;
    Engine::Ref<Engine::Text> ErrorText;  // optional

    static constexpr const char* EmptyText = "Type a name first: it cannot be empty.";
    static constexpr const char* TooLongText = "Names have at most 30 letters.";

    void ToggleEdit();
    // Escape: the editor closes, the name stays as it was.
    void Cancel();
    bool IsEditing() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void StartEditing();
    void Save();
    void ShowError(const std::string& text);
    void CloseEditor();
    int m_SubmitListener = 0;
    int m_CancelListener = 0;
};

}  // namespace Kestrune::UI
