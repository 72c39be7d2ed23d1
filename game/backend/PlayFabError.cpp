/*
 * Joins the filled-in fields of a failed call into one summary line and adds a line for each
 * detail.
 */
#include "game/backend/PlayFabError.h"

namespace Kestrune::PlayFab {

std::string PlayFabError::GenerateErrorReport() const {
    std::string report;
    if (!ApiEndpoint.empty()) report += ApiEndpoint + ": ";
    report += ErrorMessage.empty() ? std::string("Unknown error") : ErrorMessage;
    report += " (" + (Error.empty() ? std::string("Unknown") : Error) + " " + std::to_string(ErrorCode);
    if (HttpCode != 0) {
        report += ", HTTP " + std::to_string(HttpCode);
        if (!HttpStatus.empty()) report += " " + HttpStatus;
    }
    report += ")";
    // Details {"Price": ["a", "b"]} add the line "Price: a, b"; the map keeps keys sorted, so
    // their order is stable.
    for (const auto& [key, values] : ErrorDetails) {
        report += "\n" + key + ": ";
        for (size_t i = 0; i < values.size(); ++i) report += (i ? ", " : "") + values[i];
    }
    return report;
}

}  // namespace Kestrune::PlayFab
