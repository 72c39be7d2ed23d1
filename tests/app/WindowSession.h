#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Kestrune::TestSupport {

// The real game in a real window: a virtual X server of the session's own, the game started on
// it with a trace, clicks sent through the X server as a person's are (xdotool), pictures taken
// from the X server (xwd, turned into PNG by netpbm). What the game showed and did is read back
// from its trace, so each step is asserted, not only pictured.
class WindowSession {
public:
    using Json = nlohmann::json;
    using Clock = std::chrono::steady_clock;

    // Tools the session needs; empty when all are there, else what is missing.
    static std::string MissingTools();

    WindowSession(std::filesystem::path dir, std::filesystem::path game);
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // Starts the X server and the game with these extra arguments; false with Error() set.
    bool Launch(const std::vector<std::string>& gameArgs);
    const std::string& Error() const { return m_Error; }

    // Every trace line so far.
    std::vector<Json> Lines();
    // Waits until a trace line after line `from` matches; its index, or none after the timeout.
    std::optional<size_t> WaitFor(const std::function<bool(const Json&)>& match, double seconds, size_t from = 0);
    // Waits for the first line from `from` on of event `e` (and, when given, seat).
    std::optional<size_t> WaitForEvent(const std::string& e, double seconds, size_t from = 0, const std::string& seat = {});
    // The settled list of tappables holding an item whose path ends with `pathSuffix` (or
    // whose name equals it); returns the item, waiting for it to appear.
    std::optional<Json> WaitForTappable(const std::string& pathSuffix, double seconds);
    // The same over a predicate; with `from`, only a list written at or after that line counts.
    std::optional<Json> WaitForTappableWhere(const std::function<bool(const Json&)>& match, double seconds,
                                             size_t from = 0);
    // Clicks the middle of a tappable item from the trace, as a mouse does.
    bool Click(const Json& item);
    bool Click(int x, int y);
    // Types `text` on the keyboard into the window (letters and digits only).
    bool Type(const std::string& text);
    // Finds the tappable and clicks it; false when it never showed.
    bool Tap(const std::string& pathSuffix, double seconds = 20);
    // The X screen as a PNG.
    bool Shot(const std::filesystem::path& png);
    // The scene last loaded according to the trace.
    std::string Scene();
    size_t LineCount() { return Lines().size(); }
    // Ends the game (as the window's close button does) and the X server.
    void Stop();
    // What the game printed on stderr so far.
    std::string GameErrors() const;

private:
    std::string Display() const { return ":" + std::to_string(m_Display); }
    bool Run(const std::string& command);
    std::string Capture(const std::string& command);

    std::filesystem::path m_Dir, m_Game, m_Trace;
    int m_Display = -1;
    int m_XPid = -1, m_GamePid = -1;
    std::string m_Window;
    std::string m_Error;
};

// True when `item`'s path ends with `suffix` or its name equals it.
bool TappableMatches(const nlohmann::json& item, const std::string& suffix);

}  // namespace Kestrune::TestSupport
