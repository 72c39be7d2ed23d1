#pragma once

namespace Kestrune {

// How long the bots think before they move. Normal keeps the rules' wait (between 1 s and the
// timer's Duration - 1 s); Fast lets a bot wait at most a second. The die's roll and the
// pieces' steps keep their times either way. The player's standing choice, kept in the
// preference store; it only matters where bots play on this device (an online match is timed
// by its server).
class MatchSpeed {
public:
    enum class Speed { Normal = 0, Fast = 1 };
    static constexpr const char* Key = "match_speed";
    static constexpr float FastShortestWait = 0.5f;
    static constexpr float FastLongestWait = 1.0f;

    // Normal before any choice, and for a stored value the game does not know.
    static Speed Get();
    static void Set(Speed speed);
    static const char* Name(Speed speed);
    // A bot's wait before its move, one draw of the engine's random source at either speed.
    static float BotWait(float timerDuration);
};

}  // namespace Kestrune
