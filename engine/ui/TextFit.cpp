/*
 * Fits text into a box using only the caller's measuring functions. Fit lays the text out at the
 * requested size, records that natural size, then wraps again at smaller sizes until the lines fit
 * or the floor is reached. Only at the floor does it drop lines and shorten what remains with an
 * ellipsis. Text is handled as UTF-8, and characters are removed whole.
 */
#include "engine/ui/TextFit.h"

#include <algorithm>
#include <cmath>

namespace Kestrune::Engine {
namespace {
constexpr float Slack = 0.5f;  // canvas units a measure may differ by between equal layouts
// From 48 the sizes tried are 45.6, 43.32 and so on, down to the floor.
constexpr float Step = 0.95f;

// Length in bytes of the UTF-8 sequence starting with byte c.
size_t Utf8Len(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xe) return 3;
    if ((c >> 3) == 0x1e) return 4;
    // A stray continuation byte counts as one, so loops that step by this length still move on.
    return 1;
}

// Drops the continuation bytes (10xxxxxx) first and then the lead byte, so no half character is
// left.
void PopBack(std::string& s) {
    while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
    if (!s.empty()) s.pop_back();
}

void PopFront(std::string& s) { s.erase(0, std::min(s.size(), Utf8Len(static_cast<unsigned char>(s[0])))); }

void TrimBack(std::string& s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
}

// " (You)" at the end of `line`, or empty.
std::string TrailingGroup(const std::string& line) {
    if (line.empty() || line.back() != ')') return {};
    const size_t open = line.rfind(" (");
    // "Ann (You)" gives " (You)". A group at the very start gives nothing, since there would be no
    // text before it to cut.
    return open == std::string::npos || open == 0 ? std::string() : line.substr(open);
}

// Returns an empty string when not even one character of base fits beside the ellipsis and suffix;
// Shorten takes that as the signal to try something else.
std::string CutEnd(std::string base, const std::string& suffix, float width, float size, const TextFit::Measure& m) {
    TrimBack(base);
    while (!base.empty() && m(size, base + TextFit::Ellipsis + suffix) > width) {
        PopBack(base);
        TrimBack(base);
    }
    return base.empty() ? std::string() : base + TextFit::Ellipsis + suffix;
}
}  // namespace

// Gives 28.8 for 48, 28 for 40, and 20 for 20.
float TextFit::DefaultMinimum(float size) { return std::min(size, std::max(28.0f, size * 0.6f)); }

std::vector<std::string> TextFit::Lines(std::string_view text, float width, float size, bool wrap,
                                        const Measure& measure) {
    std::vector<std::string> lines;
    auto fits = [&](const std::string& s) { return measure(size, s) <= width; };
    auto emit = [&](std::string line) {
        TrimBack(line);
        lines.push_back(std::move(line));
    };
    size_t start = 0;
    // `<=` lets a final '\n' produce an empty last line, and empty text produce one empty line.
    while (start <= text.size()) {
        const size_t nl = text.find('\n', start);
        const std::string para(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (!wrap || width <= 0 || fits(para)) {
            emit(para);
        } else {
            // Greedy by words; a word wider than the line is broken between characters.
            std::string line;
            size_t i = 0;
            while (i < para.size()) {
                const size_t sp = para.find(' ', i);
                // The word keeps its trailing space, so words are joined without a separator; emit
                // trims it at a line's end.
                std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i + 1);
                i = sp == std::string::npos ? para.size() : sp + 1;
                if (!line.empty() && !fits(line + word)) {
                    emit(line);
                    line.clear();
                }
                // A line that is still filled here has already passed the fit test with this word
                // added.
                if (!line.empty() || fits(word)) {
                    line += word;
                    continue;
                }
                std::string part;
                for (size_t k = 0; k < word.size();) {
                    const size_t n = Utf8Len(static_cast<unsigned char>(word[k]));
                    const std::string ch = word.substr(k, n);
                    // A part takes at least one character even if that is wider than the line,
                    // otherwise the loop could not advance.
                    if (!part.empty() && !fits(part + ch)) {
                        emit(part);
                        part.clear();
                    }
                    part += ch;
                    k += n;
                }
                // The remainder stays open, so the next words can follow it on the same line.
                line = part;
            }
            emit(line);
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

std::string TextFit::Shorten(const std::string& line, float width, float size, Cut cut, const Measure& measure) {
    if (cut == Cut::None || measure(size, line) <= width + Slack) return line;
    if (cut == Cut::Start) {
        std::string rest = line;
        while (!rest.empty() && measure(size, Ellipsis + rest) > width) PopFront(rest);
        return Ellipsis + rest;
    }
    const std::string group = TrailingGroup(line);
    std::string out;
    // The name before the group is cut first. If none of it fits, the whole line is cut, group
    // included, and the last resort is a bare ellipsis.
    if (!group.empty()) out = CutEnd(line.substr(0, line.size() - group.size()), group, width, size, measure);
    if (out.empty()) out = CutEnd(line, "", width, size, measure);
    return out.empty() ? std::string(Ellipsis) : out;
}

float TextFit::LineHeightAt(const Request& r, float size) {
    return r.lineHeightAt ? r.lineHeightAt(size) : r.lineHeight * size;
}

bool TextFit::Fits(const Request& r, const std::vector<std::string>& lines, float size, const Measure& measure) {
    for (const std::string& line : lines)
        if (measure(size, line) > r.width + Slack) return false;
    // One line is never too tall: its box may be drawn tighter than the font's line height.
    const float tall = LineHeightAt(r, size) * static_cast<float>(lines.size());
    return lines.size() <= 1 || r.height <= 0 || tall <= r.height + Slack;
}

TextFit::Result TextFit::Fit(const Request& r, const Measure& measure) {
    Result out;
    out.size = r.size;
    out.lines = Lines(r.text, r.width, r.size, r.wrap, measure);
    out.naturalLines = out.lines.size();
    for (const std::string& line : out.lines) out.naturalWidth = std::max(out.naturalWidth, measure(r.size, line));
    // Without the width test, an unbounded width of 0 would count as too narrow for any visible
    // text.
    if (r.cut != Cut::None && r.width > 0 && !Fits(r, out.lines, r.size, measure)) {
        const float floor = r.minSize > 0 ? std::min(r.minSize, r.size) : DefaultMinimum(r.size);
        float size = r.size;
        while (size > floor) {
            // Clamping lands exactly on the floor, which ends the loop: from 48 with a floor of 45
            // the sizes are 45.6, then 45.
            size = std::max(floor, size * Step);
            // Wrapped afresh each time, because smaller text puts more words on a line.
            out.lines = Lines(r.text, r.width, size, r.wrap, measure);
            if (Fits(r, out.lines, size, measure)) break;
        }
        out.size = size;
        out.shrunk = true;
        if (!Fits(r, out.lines, size, measure)) {
            out.cut = true;
            const float line = LineHeightAt(r, size);
            // A height of 100 with lines of 30 leaves room for 3. At least one line is kept,
            // however low the box.
            const size_t room = r.height > 0 && line > 0
                                    ? std::max<size_t>(1, static_cast<size_t>(std::floor((r.height + Slack) / line)))
                                    : out.lines.size();
            if (out.lines.size() > room) {
                // The last line that shows takes the rest, so the text's own end (" (You)") survives the cut.
                std::string last = out.lines[room - 1];
                for (size_t i = room; i < out.lines.size(); ++i) last += " " + out.lines[i];
                out.lines.resize(room);
                out.lines.back() = last;
            }
            for (std::string& line : out.lines) line = Shorten(line, r.width, size, r.cut, measure);
        }
    }
    // Measured after any cutting and at the final size, so widths match lines index by index.
    for (const std::string& line : out.lines) out.widths.push_back(measure(out.size, line));
    return out;
}

}  // namespace Kestrune::Engine
