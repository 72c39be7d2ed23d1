/*
 * Fills one results row piece by piece; a widget that is not wired is skipped without an error.
 */
#include "game/match_ui/RankUI.h"

#include "game/match_ui/Avatar.h"

namespace Kestrune {

void RankUI::SetNameText(const std::string& text) {
    if (Engine::Text* t = NameText.Get()) t->SetText(text);
}

void RankUI::SetRewardText(const std::string& text) {
    if (Engine::Text* t = RewardText.Get()) t->SetText(text);
}

void RankUI::SetAvatar(const Avatar* avatar) {
    Engine::Image* holder = ProfileImage.Get();
    if (!avatar || !holder || !AvatarTemplate) return;
    Avatar* copy = AvatarTemplate(&holder->GetGameObject());
    if (!copy) return;
    // Only the face and the colour are carried over from the seat's portrait.
    copy->SetAvatar(avatar->GetAvatarSprite());
    copy->SetColor(avatar->GetColor());
}

}  // namespace Kestrune
