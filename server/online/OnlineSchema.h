#pragma once
#include <string>

namespace Kestrune::Server {

// The tables of online matches: each match with its result once settled, and who sat where.
// One migration step, written for either store's 64-bit integer type ("INTEGER" in SQLite,
// "BIGINT" in PostgreSQL).
class OnlineSchema {
public:
    static std::string Step(const std::string& bigint);
};

}  // namespace Kestrune::Server
