#pragma once
#include <map>
#include <string>
#include <vector>

namespace Kestrune::PlayFab {

// Why a Client API call failed: the backend's error reply, or a reply that never came or could
// not be read. Never carries a credential.
struct PlayFabError {
    std::string ApiEndpoint;  // "/Client/PurchaseItem"
    int HttpCode = 0;         // 0 when no reply came
    std::string HttpStatus;   // "BadRequest", ...
    std::string Error;        // "InsufficientFunds", "ConnectionError", ...
    int ErrorCode = 0;
    std::string ErrorMessage;
    std::map<std::string, std::vector<std::string>> ErrorDetails;

    // Errors that never reached the backend or whose reply made no sense; the numbers are the
    // client library's own, below every code the backend uses.
    static constexpr int ConnectionErrorCode = 2;
    static constexpr int JsonParseErrorCode = 3;

    // One readable text for the error report:
    // "/Client/PurchaseItem: Price does not match (WrongPrice 1053, HTTP 400 BadRequest)",
    // followed by one line per detail.
    std::string GenerateErrorReport() const;
};

}  // namespace Kestrune::PlayFab
