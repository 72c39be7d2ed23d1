/*
 * Turns the exception in flight into one line of text and passes it to the running engine, or to
 * stderr when there is none.
 */
#include "engine/core/GuardedCall.h"

#include <cstdio>
#include <exception>
#include <string>

#include "engine/core/Runtime.h"

namespace Kestrune::Engine {

void GuardedCall::ReportCurrent(const char* where) noexcept {
    try {
        std::string message = std::string("uncaught exception in ") + where;
        try {
            // A bare throw raises the caller's exception again so its type can be told apart; with
            // none being handled it would end the program.
            throw;
        } catch (const std::exception& e) {
            message += ": ";
            message += e.what();
        } catch (...) {
            message += " (of unknown type)";
        }
        if (Runtime::HasCurrent())
            Runtime::Current().ReportError(message);
        else
            std::fprintf(stderr, "kestrune: %s\n", message.c_str());
    } catch (...) {
        // Out of memory while reporting: the callback is still contained.
    }
}

}  // namespace Kestrune::Engine
