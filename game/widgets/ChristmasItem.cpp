#include "game/widgets/ChristmasItem.h"

#include <ctime>

namespace Kestrune::UI {

using namespace Engine;

bool ChristmasItem::InSeason(std::chrono::month month) {
    return month == std::chrono::November || month == std::chrono::December;
}

std::chrono::month ChristmasItem::LocalMonth() {
    if (s_Today) return s_Today->month();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::month(static_cast<unsigned>(local.tm_mon + 1));
}

void ChristmasItem::Awake() {
    if (InSeason(LocalMonth())) {
        if (GameObject* item = ChristmasItemObject.Get()) item->SetActive(true);
        return;
    }
    GameObject* parent = ItemParent.Get();
    GameObject::Destroy(parent ? parent : &GetGameObject());
}

}  // namespace Kestrune::UI
