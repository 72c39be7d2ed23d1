/*
 * Gathers prices, item ids and string keys as compile-time constants, next to functions for values
 * that come from the device, the build or the environment.
 */
#pragma once
#include <string>

namespace Kestrune {

struct Constants {
    static constexpr int EntryFee = 100;
    static constexpr int BombCost = 50;
    // The texts from here on are plain char pointers, so == between two of them compares
    // addresses. Compare through std::string or std::string_view instead.
    static constexpr const char* BombItemId = "bomb_0";
    static constexpr const char* BoardDesign0Id = "board_design_0";
    static constexpr const char* BoardDesign1Id = "board_design_1";
    static constexpr const char* PieceDesign0Id = "piece_design_0";
    static constexpr const char* PieceDesign1Id = "piece_design_1";
    static constexpr const char* DiceDesign0Id = "dice_design_0";
    static constexpr const char* DiceDesign1Id = "dice_design_1";
    // The three defaults repeat the texts of the design 0 ids instead of referring to them, so a
    // changed id has to be changed in both places.
    static constexpr const char* DefaultBoardId = "board_design_0";
    static constexpr const char* DefaultPieceId = "piece_design_0";
    static constexpr const char* DefaultDiceId = "dice_design_0";
    static constexpr const char* VirtualCurrencyCoinsKey = "CN";
    static constexpr const char* VirtualCurrencyGemsKey = "GM";
    static constexpr const char* ItemClassBomb = "Bomb";
    static constexpr const char* ItemClassBoard = "Board";
    static constexpr const char* ItemClassPiece = "Piece";
    static constexpr const char* ItemClassDice = "Dice";
    // The text of these keys ends in "Id", unlike the constant's name: UserDataActiveBoardKey is
    // "ActiveBoardId".
    static constexpr const char* UserDataActiveBoardKey = "ActiveBoardId";
    static constexpr const char* UserDataActivePieceKey = "ActivePieceId";
    static constexpr const char* UserDataActiveDiceKey = "ActiveDiceId";

    // The device's name as the platform reports it; "Player" when empty or "<unknown>".
    static std::string DefaultPlayerName();

    static std::string PlayStoreUrl();
    static std::string AppStoreUrl();
    static std::string PrivacyPolicyUrl();
    static std::string FacebookUrl();
    static std::string InstagramUrl();
    static std::string YoutubeUrl();
    // Secret: from the run's environment (KESTRUNE_ERROR_WEBHOOK_URL) or the build; may be empty.
    static std::string SlackWebhookUrl();
};

}  // namespace Kestrune
