#pragma once
#include <stdexcept>
#include <string>

namespace Kestrune::Server {

// The error codes this backend answers with; names and numbers follow the Client API's.
enum class ApiErrorCode : int {
    InternalServerError = 1,
    InvalidParams = 1000,
    AccountNotFound = 1001,
    InvalidTitleId = 1004,
    AccountAlreadyLinked = 1011,
    LinkedAccountAlreadyClaimed = 1012,
    InvalidFacebookToken = 1013,
    InvalidGoogleToken = 1026,
    ItemNotFound = 1047,
    InvalidVirtualCurrency = 1051,
    WrongVirtualCurrency = 1052,
    WrongPrice = 1053,
    NonPositiveValue = 1054,
    InsufficientFunds = 1059,
    InvalidDeviceID = 1060,
    InvalidPushNotificationToken = 1061,
    NoRemainingUses = 1062,
    BodyTooLarge = 1068,
    InvalidRequest = 1071,
    NotAuthenticated = 1074,
    APIClientRequestsNotAllowed = 1082,
    APINotFound = 1123,
    APIClientRequestRateLimitExceeded = 1199,
    InvalidAppleIdentityToken = 1227,
    ItemAlreadyOwned = 1228,
};

// A refusal that becomes an error reply; thrown from inside a transaction it also rolls it back.
class ApiError : public std::runtime_error {
public:
    ApiError(ApiErrorCode code, const std::string& message);
    ApiError(int httpStatus, ApiErrorCode code, const std::string& message);

    int HttpStatus() const { return m_HttpStatus; }
    ApiErrorCode Code() const { return m_Code; }
    // "BadRequest", "Unauthorized", ... as the status text of the reply.
    std::string StatusText() const;
    // The error name, e.g. "InsufficientFunds".
    std::string ErrorName() const;
    // {"code":..,"status":..,"error":..,"errorCode":..,"errorMessage":..} as text.
    std::string ToReplyJson() const;

private:
    int m_HttpStatus;
    ApiErrorCode m_Code;
};

}  // namespace Kestrune::Server
