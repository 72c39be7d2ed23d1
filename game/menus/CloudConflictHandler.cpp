/*
 * Shows the device's and the cloud's times side by side, labels the newer one and hands the
 * player's choice to a callback. Show stores the callback, raises the conflict flag in the
 * preference store and opens the popup. Either button goes through Choose, which runs the callback
 * and then closes the popup. Choosing does not lower the flag; the login flow does that once the
 * chosen side has been applied.
 */
#include "game/menus/CloudConflictHandler.h"

#include <array>
#include <chrono>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/widgets/Popup.h"

namespace Kestrune {

using DataPersistence::DateTime;

void CloudConflictHandler::Awake() { m_Popup = GetGameObject().GetComponent<Popup>(); }

bool CloudConflictHandler::ConflictFoundAndUnResolved() {
    auto& store = Engine::PreferenceStore::Current();
    return store.HasKey(ConflictKey) && store.GetInt(ConflictKey, 0) == 1;
}

void CloudConflictHandler::SetConflictFoundAndUnResolved(bool value) {
    auto& store = Engine::PreferenceStore::Current();
    if (value)
        store.SetInt(ConflictKey, 1);
    else
        store.DeleteKey(ConflictKey);
    // Flushed with each change, because the player may close the game while the question is still
    // open.
    store.Flush();
}

std::string CloudConflictHandler::TimeText(const DateTime& time) {
    // The minimum time has no earlier local reading; it stands for "never".
    if (time.IsMinValue()) return "None";
    using namespace std::chrono;
    // The ticks are local time already; sys_time only gives access to the calendar types, and no
    // time zone is applied to it.
    const sys_time<DateTime::Ticks> wall(time.ToLocalTime().WallClock());
    const auto day = floor<days>(wall);
    const year_month_day date(day);
    const hh_mm_ss<DateTime::Ticks> clock(wall - day);
    static constexpr std::array<const char*, 12> Months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int hour = static_cast<int>(clock.hours().count());
    // Hour 0 becomes 12 (AM), 12 stays 12 (PM) and 19 becomes 7 (PM).
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    char text[48];
    // The calendar counts months from 1 and the table from 0, hence the -1.
    std::snprintf(text, sizeof text, "%s %02u, %04d, %02d:%02d %s", Months[unsigned(date.month()) - 1],
                  unsigned(date.day()), int(date.year()), hour12, static_cast<int>(clock.minutes().count()),
                  hour < 12 ? "AM" : "PM");
    return text;
}

std::pair<std::string, std::string> CloudConflictHandler::Lines(const DateTime& local, const DateTime& cloud) {
    // Compared in UTC, so the local offset plays no part. On equal times this is false and the
    // cloud's line is labelled newer.
    const bool localNewer = local.Utc() > cloud.Utc();
    const char* newer = "Last Login (Newer): ";
    const char* older = "Last Login (Older): ";
    return {std::string(localNewer ? newer : older) + TimeText(local),
            std::string(localNewer ? older : newer) + TimeText(cloud)};
}

void CloudConflictHandler::Show(const DateTime& local, const DateTime& cloud, Callback callback) {
    m_Callback = std::move(callback);
    SetConflictFoundAndUnResolved(true);
    auto [localLine, cloudLine] = Lines(local, cloud);
    if (LocalTimestamp) LocalTimestamp->text = localLine;
    if (CloudTimestamp) CloudTimestamp->text = cloudLine;
    if (m_Popup) m_Popup->Open();
}

void CloudConflictHandler::Choose(CloudConflictResolution resolution) {
    if (m_Callback) m_Callback(resolution);
    if (m_Popup) m_Popup->Close();
}

void CloudConflictHandler::OnClickLocal() { Choose(CloudConflictResolution::Local); }

void CloudConflictHandler::OnClickCloud() { Choose(CloudConflictResolution::Cloud); }

void CloudConflictHandler::SetLoading(bool loading) {
    if (Buttons) Buttons->SetActive(!loading);
    if (Loading) Loading->SetActive(loading);
}

}  // namespace Kestrune
