// The browser's network probe: navigator.onLine (always true under node, which has no navigator).
#include <emscripten/emscripten.h>

#include "platform/InterfaceProbe.h"

namespace Kestrune::Platform {
namespace {
EM_JS(int, BrowserOnline, (), {
    return (typeof navigator === "undefined" || navigator.onLine === undefined || navigator.onLine) ? 1 : 0;
});
}  // namespace

bool InterfaceProbe::NonLoopbackUp() { return BrowserOnline() != 0; }

}  // namespace Kestrune::Platform
