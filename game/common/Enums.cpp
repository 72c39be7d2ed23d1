/*
 * Converts the game's enums to names and back through one table per enum. A value's position in
 * its table, plus an offset for enums that do not start at 0, is its number, so ToString and the
 * parsers share the same tables. Unknown input never throws: a number outside the table becomes
 * "?", and an unknown text becomes an empty optional.
 */
#include "game/common/Enums.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace Kestrune::Enums {
namespace {

// `first` is the number of the table's first entry. With first = 2, the value 3 reads index 1, and
// a value of 0 gives index -1 and so "?".
template <size_t N>
std::string_view Name(const std::array<std::string_view, N>& names, int value, int first = 0) {
    int i = value - first;
    return (i >= 0 && i < static_cast<int>(N)) ? names[i] : std::string_view{"?"};
}

bool SameText(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // cast to unsigned char matters because std::tolower is undefined for negative values other
    // than EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Reverses Name: the index of the first matching entry plus `first` becomes the enum value. An
// enum that is numbered from 2 must pass that offset here too.
template <typename E, size_t N>
std::optional<E> Parse(const std::array<std::string_view, N>& names, std::string_view text, int first = 0) {
    for (size_t i = 0; i < N; ++i)
        if (SameText(names[i], text)) return static_cast<E>(static_cast<int>(i) + first);
    return std::nullopt;
}

// The order in each table must follow the enum's numbers in the header; a new enum value needs its
// name at the matching index, or ToString gives "?" or a wrong name.
constexpr std::array<std::string_view, 4> kColors{"Blue", "Red", "Green", "Yellow"};
constexpr std::array<std::string_view, 4> kIds{"One", "Two", "Three", "Four"};
constexpr std::array<std::string_view, 3> kCounts{"Two", "Three", "Four"};
constexpr std::array<std::string_view, 2> kModes{"Classic", "Battle"};
constexpr std::array<std::string_view, 2> kTypes{"Local", "WithBot"};
constexpr std::array<std::string_view, 2> kCurrencies{"Coins", "Gems"};
constexpr std::array<std::string_view, 4> kCorners{"TopLeft", "BottomRight", "TopRight", "BottomLeft"};
constexpr std::array<std::string_view, 4> kAnimations{"SelfScale", "IconScale", "IconMove", "None"};
constexpr std::array<std::string_view, 3> kBotLevels{"Easy", "Normal", "Hard"};

}  // namespace

std::string_view ToString(PlayerColor v) { return Name(kColors, static_cast<int>(v)); }
std::string_view ToString(PlayerId v) { return Name(kIds, static_cast<int>(v)); }
// PlayersCount starts at 2, hence the offset: Three is 3, and 3 - 2 = 1 finds "Three".
std::string_view ToString(PlayersCount v) { return Name(kCounts, static_cast<int>(v), 2); }
std::string_view ToString(GameMode v) { return Name(kModes, static_cast<int>(v)); }
std::string_view ToString(GameType v) { return Name(kTypes, static_cast<int>(v)); }
std::string_view ToString(Currency v) { return Name(kCurrencies, static_cast<int>(v)); }
std::string_view ToString(SquareCorner v) { return Name(kCorners, static_cast<int>(v)); }
std::string_view ToString(LudoButtonAnimation v) { return Name(kAnimations, static_cast<int>(v)); }
std::string_view ToString(BotLevel v) { return Name(kBotLevels, static_cast<int>(v)); }

std::optional<PlayerColor> ParsePlayerColor(std::string_view n) { return Parse<PlayerColor>(kColors, n); }
std::optional<GameMode> ParseGameMode(std::string_view n) { return Parse<GameMode>(kModes, n); }
std::optional<BotLevel> ParseBotLevel(std::string_view n) { return Parse<BotLevel>(kBotLevels, n); }
std::optional<GameType> ParseGameType(std::string_view n) {
    // "offline" and "bot" are accepted as other words for WithBot. They are not in the table, so
    // ToString never writes them.
    if (SameText(n, "withbot") || SameText(n, "offline") || SameText(n, "bot")) return GameType::WithBot;
    return Parse<GameType>(kTypes, n);
}

}  // namespace Kestrune::Enums
