/*
 * Fills in, prints and converts the game's exception record; ToString recurses through
 * InnerException, so the innermost text comes before the outer stack trace.
 */
#include "game/services/Exception.h"

#include "platform/StackTrace.h"

namespace Kestrune {

Exception& Exception::CaptureStackTrace() {
    StackTrace = Platform::StackTrace::Capture(1);
    return *this;
}

std::string Exception::ToString() const {
    std::string text = "Kestrune.Exception: " + Message();
    if (InnerException) {
        text += " ---> " + InnerException->ToString();
        text += "\n   --- End of inner exception stack trace ---";
    }
    if (!StackTrace.empty()) text += "\n" + StackTrace;
    return text;
}

Exception Exception::From(const std::exception& e, std::string source, std::string targetSite) {
    // Copying the whole record keeps its stack trace, inner exception and data; the arguments only
    // fill a Source or TargetSite that is still empty.
    if (const auto* own = dynamic_cast<const Exception*>(&e)) {
        Exception copy = *own;
        if (copy.Source.empty()) copy.Source = std::move(source);
        if (copy.TargetSite.empty()) copy.TargetSite = std::move(targetSite);
        return copy;
    }
    return Exception(e.what(), std::move(source), std::move(targetSite));
}

}  // namespace Kestrune
