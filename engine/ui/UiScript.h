#pragma once
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Math.h"

namespace Kestrune::Engine {

// Plays a list of steps against the running UI, the way a person would use it, for tools and
// tests of whole flows. One step per line, times in seconds since the script started:
//
//     at 1.5 tap Play            the middle of the tappable object named "Play" (or whose
//                                path ends with it), wherever it is now
//     at 2 tap -120 300          a point in canvas units (origin at the centre, y up)
//     at 2.5 shot menu.png       a picture of the screen
//     at 3 quit                  the host program ends
//
// Empty lines and lines starting with '#' are ignored. Taps go in through Input, so they take
// the same path as the window's.
class UiScript : public EngineService {
public:
    struct Step {
        enum class Kind { TapName, TapPoint, Shot, Quit };
        double at = 0;
        Kind kind = Kind::Quit;
        std::string text;  // the name or the file
        Vec2 point{};
        int line = 0;
    };

    // Throws std::invalid_argument naming the line and what is wrong with it.
    static std::vector<Step> Parse(const std::string& text);
    // Starts playing on the current engine from its next frame.
    static UiScript& Play(std::vector<Step> steps);

    bool QuitRequested() const { return m_Quit; }
    bool Finished() const { return m_Next >= m_Steps.size(); }
    // Steps that could not be carried out ("line 3: nothing named Play can be tapped now").
    const std::vector<std::string>& Errors() const { return m_Errors; }

    void OnPhase(FramePhase phase) override;

private:
    void Run(const Step& step);

    std::vector<Step> m_Steps;
    size_t m_Next = 0;
    double m_Started = -1;
    bool m_Quit = false;
    std::vector<std::string> m_Errors;
};

}  // namespace Kestrune::Engine
