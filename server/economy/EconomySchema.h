#pragma once
#include <string>

namespace Kestrune::Server {

// The tables of the money the server keeps: the matches it started or settled, and the ad
// completion tokens it redeemed. One migration step, written for either store's 64-bit integer
// type ("INTEGER" in SQLite, "BIGINT" in PostgreSQL).
class EconomySchema {
public:
    static std::string Step(const std::string& bigint);
};

}  // namespace Kestrune::Server
