#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Kestrune::Enums {

enum class PlayerColor : int32_t { Blue = 0, Red = 1, Green = 2, Yellow = 3 };
enum class PlayerId : int32_t { One = 0, Two = 1, Three = 2, Four = 3 };
enum class PlayersCount : int32_t { Two = 2, Three = 3, Four = 4 };
enum class GameMode : int32_t { Classic = 0, Battle = 1 };
enum class GameType : int32_t { Local = 0, WithBot = 1 };
enum class Currency : int32_t { Coins = 0, Gems = 1 };
enum class SquareCorner : int32_t { TopLeft = 0, BottomRight = 1, TopRight = 2, BottomLeft = 3 };
enum class LudoButtonAnimation : int32_t { SelfScale = 0, IconScale = 1, IconMove = 2, None = 3 };
// How well the bots play: Easy moves a random piece; Normal and Hard weigh their moves.
enum class BotLevel : int32_t { Easy = 0, Normal = 1, Hard = 2 };

// The next colour of X is (X + 1) mod 4.
inline PlayerColor NextColor(PlayerColor c) { return static_cast<PlayerColor>((static_cast<int>(c) + 1) % 4); }

// Names as analytics and traces write them ("Blue", "One", "WithBot").
std::string_view ToString(PlayerColor v);
std::string_view ToString(PlayerId v);
std::string_view ToString(PlayersCount v);
std::string_view ToString(GameMode v);
std::string_view ToString(GameType v);
std::string_view ToString(Currency v);
std::string_view ToString(SquareCorner v);
std::string_view ToString(LudoButtonAnimation v);
std::string_view ToString(BotLevel v);

// Case-insensitive parse of a name ("blue", "Blue"); none when unknown.
std::optional<PlayerColor> ParsePlayerColor(std::string_view name);
std::optional<GameMode> ParseGameMode(std::string_view name);
std::optional<GameType> ParseGameType(std::string_view name);
std::optional<BotLevel> ParseBotLevel(std::string_view name);

}  // namespace Kestrune::Enums
