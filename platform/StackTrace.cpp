/*
 * Turns the current call stack into readable lines using glibc's backtrace functions; other builds
 * return an empty string. Capture collects raw frames and Describe rewrites each symbol with its
 * demangled name.
 */
#include "platform/StackTrace.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#if defined(__GLIBC__)
#include <cxxabi.h>
#include <execinfo.h>
#define KESTRUNE_HAS_BACKTRACE 1
#endif

namespace Kestrune::Platform {

#if defined(KESTRUNE_HAS_BACKTRACE)
namespace {
// "binary(_ZN3Foo3barEv+0x1a) [0x55...]" -> "Foo::bar() in binary"; other forms stay as they are.
std::string Describe(const char* symbol) {
    std::string text = symbol;
    // Searching from npos finds nothing, so a missing parenthesis leaves all three at npos for the
    // test below.
    const auto open = text.find('('), plus = text.find('+', open), close = text.find(')', open);
    // In "app(+0x1a)" the plus directly follows the parenthesis: there is no name to demangle, so
    // the text is kept.
    if (open == std::string::npos || plus == std::string::npos || close == std::string::npos || plus == open + 1)
        return text;
    const std::string mangled = text.substr(open + 1, plus - open - 1);
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                 std::free);
    // Plain C names such as main do not demangle and are shown as written.
    const std::string function = status == 0 && name ? name.get() : mangled;
    return function + " in " + text.substr(0, open);
}
}  // namespace
#endif

std::string StackTrace::Capture(int skipFrames) {
#if defined(KESTRUNE_HAS_BACKTRACE)
    void* frames[64];
    // Deeper stacks are cut at 64 frames. With skipFrames 2 the output starts at frame 3, and a
    // negative value counts as 0.
    const int count = backtrace(frames, 64);
    // One allocation holds the pointers and their strings, so only the array is freed.
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
    if (!symbols) return {};
    std::string trace;
    // Frame 0 is this function.
    for (int i = 1 + std::max(0, skipFrames); i < count; ++i) {
        if (!trace.empty()) trace += '\n';
        trace += "   at " + Describe(symbols.get()[i]);
    }
    return trace;
#else
    (void)skipFrames;
    return {};
#endif
}

}  // namespace Kestrune::Platform
