#pragma once
#include <stdexcept>
#include <string>

struct sqlite3;

namespace Kestrune::Server {

// A storage failure; answered as an internal error and never shown with request data.
class SqliteError : public std::runtime_error {
public:
    SqliteError(sqlite3* db, const std::string& what);
    explicit SqliteError(const std::string& message);
};

}  // namespace Kestrune::Server
