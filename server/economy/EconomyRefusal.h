#pragma once
#include <stdexcept>
#include <string>

namespace Kestrune::Server {

// A money operation the server will not do, with a name the client can act on ("NoSuchMatch",
// "SeedMismatch", "IllegalLog", "AdTokenInvalid", "AdTokenUsed", "InsufficientFunds",
// "DailyLimit", ...) and a message for people. Thrown inside the transaction, it undoes it.
class EconomyRefusal : public std::runtime_error {
public:
    EconomyRefusal(std::string name, const std::string& message)
        : std::runtime_error(message), m_Name(std::move(name)) {}
    const std::string& Name() const { return m_Name; }

private:
    std::string m_Name;
};

}  // namespace Kestrune::Server
