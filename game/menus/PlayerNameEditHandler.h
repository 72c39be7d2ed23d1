#pragma once
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace Kestrune::UI {

// The player's name on the profile, with its edit / save toggle. Leading and trailing spaces go;
// an empty name keeps the editor open, as does one the game cannot use (too long, or holding
// characters that would disguise it), with the reason in `ErrorText`.
class PlayerNameEditHandler : public Engine::Component {
public:
    static constexpr size_t MaxLength = 30;  // characters (code points), as the backend allows

    Engine::Ref<Engine::Text> DisplayName;
    Engine::Ref<Engine::InputField> InputObject;
    Engine::Ref<Engine::GameObject> EditIcon;
    Engine::Ref<Engine::GameObject> SaveIcon;
    Engine::Ref<Engine::Text> ErrorText;  // optional

    void ToggleEdit();
    bool IsEditing() const;

protected:
    void Start() override;

private:
    void StartEditing();
    void Save();
    void ShowError(const std::string& text);
};

}  // namespace Kestrune::UI
