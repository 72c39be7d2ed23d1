/*
 * Gives every analytics event a named constant and declares two ways to log one, with and without
 * parameters. Callers pass a constant rather than a literal, so a misspelt name fails to compile
 * instead of being logged as a new event. AllEvents repeats the constants as a list and has to be
 * kept in step by hand.
 */
#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "platform/AnalyticsSink.h"

namespace Kestrune {

// The one entry point for analytics events. Enumeration values are sent as their names.
class LudoAnalytics {
public:
    using Parameter = Platform::AnalyticsParameter;

    // The string is what identifies the event in the analytics data. Renaming a constant changes
    // nothing there, but changing its string starts a separate event.
    static constexpr const char* EventGameStart = "game_start";
    static constexpr const char* EventGameEnd = "game_end";
    static constexpr const char* EventGameWin = "game_win";
    static constexpr const char* EventGameLose = "game_lose";
    static constexpr const char* EventPurchaseBomb = "purchase_bomb";
    static constexpr const char* EventWatchAd = "watch_ad";
    // Not the same event as EventClickManualRoll, whose string is "click_manual_roll".
    static constexpr const char* EventManualRoll = "manual_roll";
    static constexpr const char* EventClickPlayOnline = "click_play_online";
    static constexpr const char* EventClickPlayOffline = "click_play_offline";
    static constexpr const char* EventClickPlayLocal = "click_play_local";
    static constexpr const char* EventClickShop = "click_shop";
    static constexpr const char* EventClickInventory = "click_inventory";
    static constexpr const char* EventClickSettings = "click_settings";
    static constexpr const char* EventClickEvents = "click_events";
    static constexpr const char* EventClickHome = "click_home";
    static constexpr const char* EventClickRanking = "click_ranking";
    static constexpr const char* EventClickCoinsAdd = "click_coins_add";
    static constexpr const char* EventClickGemsAdd = "click_gems_add";
    static constexpr const char* EventClickProfile = "click_profile";
    // This string and the next have no "click_" prefix, unlike their constants, so a string cannot
    // be derived from the constant's name.
    static constexpr const char* EventClickProfileNameEdit = "profile_name_edit";
    static constexpr const char* EventClickProfileNameSave = "profile_name_save";
    static constexpr const char* EventClickManualRoll = "click_manual_roll";
    static constexpr const char* EventClickRoll = "click_roll";
    static constexpr const char* EventClickBombsButton = "click_bombs_button";
    static constexpr const char* EventClickLeaveGame = "click_leave_game";
    static constexpr const char* EventClickLeaveGameConfirm = "click_leave_game_confirm";
    static constexpr const char* EventClickLeaveGameCancel = "click_leave_game_cancel";
    static constexpr const char* EventClickLobby = "click_lobby_on_results";
    // A new event also goes into AllEvents, with the array size raised by one. Too small a size
    // does not compile, but too large a one compiles and leaves null pointers at the end.
    static constexpr const char* EventClickNext = "click_next_on_results";

    // Every event above, for checks that go through them all.
    static constexpr std::array<const char*, 29> AllEvents = {
        EventGameStart, EventGameEnd, EventGameWin, EventGameLose, EventPurchaseBomb, EventWatchAd,
        EventManualRoll, EventClickPlayOnline, EventClickPlayOffline, EventClickPlayLocal, EventClickShop,
        EventClickInventory, EventClickSettings, EventClickEvents, EventClickHome, EventClickRanking,
        EventClickCoinsAdd, EventClickGemsAdd, EventClickProfile, EventClickProfileNameEdit,
        EventClickProfileNameSave, EventClickManualRoll, EventClickRoll, EventClickBombsButton,
        EventClickLeaveGame, EventClickLeaveGameConfirm, EventClickLeaveGameCancel, EventClickLobby,
        EventClickNext};

    // The name must not be a null pointer, because string_view measures the text when it is made
    // from one.
    static void LogEvent(std::string_view eventName);
    // e.g. LogEvent(EventPurchaseBomb, {{"coins", 120}, {"cost", 50}})
    static void LogEvent(std::string_view eventName, const std::vector<Parameter>& parameters);
};

}  // namespace Kestrune
