#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrune::Engine {

// Lays a label's text out in its box: wraps it (when asked), then shrinks the size step by step
// down to a floor, and only then cuts it with "…". A trailing " (…)" (a name's " (You)") is kept
// whole when the cut happens, so the part that says whose name it is never goes.
class TextFit {
public:
    enum class Cut {
        End,    // "A long na… (You)": labels
        Start,  // "…the end typed": a field being edited shows where the caret is
        None,   // no fitting at all: the text keeps its size and may spill out
    };
    // Width of one line at a size (canvas units).
    using Measure = std::function<float(float size, std::string_view line)>;

    struct Request {
        std::string_view text;
        float width = 0, height = 0;  // the box; 0 or less: unbounded in that direction
        float size = 48, minSize = 0;
        float lineHeight = 1;  // a line's height per unit of size, unless lineHeightAt says
        // A line's height at a size, as the font measures it (rounded at each pixel size).
        std::function<float(float size)> lineHeightAt;
        bool wrap = true;
        Cut cut = Cut::End;
    };
    struct Result {
        float size = 0;
        std::vector<std::string> lines;
        std::vector<float> widths;
        bool shrunk = false, cut = false;
        // The text as it would be laid out at its own size: what a layout group asks for.
        float naturalWidth = 0;
        size_t naturalLines = 0;
    };

    static constexpr const char* Ellipsis = "\xE2\x80\xA6";
    // The floor a label shrinks to when it names none: never below the smallest readable text
    // (28 units of the 1080-wide canvas) unless it starts smaller.
    static float DefaultMinimum(float size);

    static Result Fit(const Request& request, const Measure& measure);
    // The lines of `text` at `size`, broken at spaces to fit `width` (between characters for a
    // word wider than a line); every '\n' starts a line.
    static std::vector<std::string> Lines(std::string_view text, float width, float size, bool wrap,
                                          const Measure& measure);
    // `line` cut to fit `width` with an ellipsis at the given end.
    static std::string Shorten(const std::string& line, float width, float size, Cut cut, const Measure& measure);

private:
    static float LineHeightAt(const Request& r, float size);
    static bool Fits(const Request& r, const std::vector<std::string>& lines, float size, const Measure& measure);
};

}  // namespace Kestrune::Engine
