#pragma once
#include <string>

namespace Kestrune::Platform {

// The calling thread's stack as text, one "   at <frame>" line per frame, innermost first.
// Empty where the platform cannot walk its stack.
class StackTrace {
public:
    static std::string Capture(int skipFrames = 0);
};

}  // namespace Kestrune::Platform
