#pragma once
#include <cstdint>

// The rules' own names for seats, colours and settings; their values match the game's.
namespace Kestrune::Rules {

enum class PlayerColor : int32_t { Blue = 0, Red = 1, Green = 2, Yellow = 3 };
enum class PlayerId : int32_t { One = 0, Two = 1, Three = 2, Four = 3 };
enum class GameMode : int32_t { Classic = 0, Battle = 1 };
// Online: the server plays the match; each seat is a person or a bot of its own level.
enum class GameType : int32_t { Local = 0, WithBot = 1, Online = 2 };
enum class BotLevel : int32_t { Easy = 0, Normal = 1, Hard = 2 };

}  // namespace Kestrune::Rules
