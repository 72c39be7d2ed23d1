/*
 * Turns a refusal into the HTTP status and JSON body a client receives. The constructors fix the
 * status and code once; the name, status text and body are worked out from those two on request.
 * The exception's own message goes into the body, so whatever a thrower writes there reaches the
 * client.
 */
#include "server/ApiError.h"

#include <nlohmann/json.hpp>

namespace Kestrune::Server {

namespace {

// Codes not listed are faults in the request's content and share 400. A case that needs another
// status, such as 405 with InvalidRequest, passes it to the three-argument constructor.
int DefaultStatus(ApiErrorCode code) {
    switch (code) {
        case ApiErrorCode::InternalServerError: return 500;
        case ApiErrorCode::NotAuthenticated: return 401;
        case ApiErrorCode::APINotFound: return 404;
        case ApiErrorCode::BodyTooLarge: return 413;
        case ApiErrorCode::APIClientRequestRateLimitExceeded: return 429;
        default: return 400;
    }
}

// Has no default case, so a compiler can warn when a new enumerator lacks its name here. A number
// cast from outside the enum falls through to "Unknown".
const char* CodeName(ApiErrorCode code) {
    switch (code) {
        case ApiErrorCode::InternalServerError: return "InternalServerError";
        case ApiErrorCode::InvalidParams: return "InvalidParams";
        case ApiErrorCode::AccountNotFound: return "AccountNotFound";
        case ApiErrorCode::InvalidTitleId: return "InvalidTitleId";
        case ApiErrorCode::AccountAlreadyLinked: return "AccountAlreadyLinked";
        case ApiErrorCode::LinkedAccountAlreadyClaimed: return "LinkedAccountAlreadyClaimed";
        case ApiErrorCode::InvalidFacebookToken: return "InvalidFacebookToken";
        case ApiErrorCode::InvalidGoogleToken: return "InvalidGoogleToken";
        case ApiErrorCode::ItemNotFound: return "ItemNotFound";
        case ApiErrorCode::InvalidVirtualCurrency: return "InvalidVirtualCurrency";
        case ApiErrorCode::WrongVirtualCurrency: return "WrongVirtualCurrency";
        case ApiErrorCode::WrongPrice: return "WrongPrice";
        case ApiErrorCode::NonPositiveValue: return "NonPositiveValue";
        case ApiErrorCode::InsufficientFunds: return "InsufficientFunds";
        case ApiErrorCode::InvalidDeviceID: return "InvalidDeviceID";
        case ApiErrorCode::InvalidPushNotificationToken: return "InvalidPushNotificationToken";
        case ApiErrorCode::NoRemainingUses: return "NoRemainingUses";
        case ApiErrorCode::BodyTooLarge: return "BodyTooLarge";
        case ApiErrorCode::InvalidRequest: return "InvalidRequest";
        case ApiErrorCode::NotAuthenticated: return "NotAuthenticated";
        case ApiErrorCode::APIClientRequestsNotAllowed: return "APIClientRequestsNotAllowed";
        case ApiErrorCode::APINotFound: return "APINotFound";
        case ApiErrorCode::APIClientRequestRateLimitExceeded: return "APIClientRequestRateLimitExceeded";
        case ApiErrorCode::InvalidAppleIdentityToken: return "InvalidAppleIdentityToken";
        case ApiErrorCode::ItemAlreadyOwned: return "ItemAlreadyOwned";
    }
    return "Unknown";
}

}  // namespace

ApiError::ApiError(ApiErrorCode code, const std::string& message)
    : ApiError(DefaultStatus(code), code, message) {}

ApiError::ApiError(int httpStatus, ApiErrorCode code, const std::string& message)
    : std::runtime_error(message), m_HttpStatus(httpStatus), m_Code(code) {}

std::string ApiError::StatusText() const {
    switch (m_HttpStatus) {
        case 400: return "BadRequest";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "NotFound";
        case 405: return "MethodNotAllowed";
        case 408: return "RequestTimeout";
        case 411: return "LengthRequired";
        case 413: return "PayloadTooLarge";
        case 429: return "TooManyRequests";
        case 431: return "RequestHeaderFieldsTooLarge";
        case 500: return "InternalServerError";
        case 503: return "ServiceUnavailable";
        // Keeps an unlisted status in its class: 502 reads as "InternalServerError", 409 as
        // "BadRequest".
        default: return m_HttpStatus >= 500 ? "InternalServerError" : "BadRequest";
    }
}

std::string ApiError::ErrorName() const { return CodeName(m_Code); }

std::string ApiError::ToReplyJson() const {
    // "code" is the HTTP status while "errorCode" is the API's number: InsufficientFunds with its
    // default status gives code 400 and errorCode 1059.
    nlohmann::json reply = {
        {"code", m_HttpStatus},
        {"status", StatusText()},
        {"error", ErrorName()},
        {"errorCode", static_cast<int>(m_Code)},
        {"errorMessage", what()},
    };
    // Replacement keeps a reply valid even if a message quoted bad bytes from a request.
    return reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Kestrune::Server
