/*
 * Decides once, in Awake, whether a decoration stays: in season it is activated, otherwise its
 * parent or own object is destroyed. The month comes from the day kept in the session or, without
 * one, from the system clock, so SetToday has to run before an item's Awake to affect it.
 */
#include "game/widgets/ChristmasItem.h"

#include <ctime>

#include "game/session/Session.h"

namespace Kestrune::UI {

using namespace Engine;

namespace {
// A day the session's screens take for today.
struct FixedToday {
    std::optional<std::chrono::year_month_day> Day;
};
std::optional<std::chrono::year_month_day>& Today() { return Session::Current().Get<FixedToday>().Day; }
}  // namespace

void ChristmasItem::SetToday(std::optional<std::chrono::year_month_day> day) { Today() = day; }

bool ChristmasItem::InSeason(std::chrono::month month) {
    return month == std::chrono::November || month == std::chrono::December;
}

std::chrono::month ChristmasItem::LocalMonth() {
    if (const auto& today = Today()) return today->month();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mon counts from 0, so November arrives as 10 and becomes 11.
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
