#pragma once

namespace Kestrune::Engine {

// The shortest decimal that reads back as the same float, as the double a JSON writer prints.
class FloatText {
public:
    // Finite values only. Uses the library's float to_chars where it has one (libc++ 13 and the
    // Android NDK's have none).
    static double Shortest(float value);
    // The same through printf and strtod, which every C library has.
    static double ShortestPortable(float value);
};

}  // namespace Kestrune::Engine
