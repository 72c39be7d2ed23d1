#include "platform/AppExit.h"

namespace Kestrune::Platform {
namespace {
int& Asked() {
    static int asked = 0;
    return asked;
}
}  // namespace

// A page stays open: the game goes back to its first screen instead.
bool AppExit::CanQuit() { return false; }

void AppExit::Quit() { ++Asked(); }

int AppExit::Requests() { return Asked(); }

}  // namespace Kestrune::Platform
