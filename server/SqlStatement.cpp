/*
 * Shared defaults built on each store's own Step, Reset, IsNull and Int; Run discards any rows.
 */
#include "server/SqlStatement.h"

namespace Kestrune::Server {

void SqlStatement::Run() {
    while (Step()) {
    }
    Reset();
}

std::optional<int64_t> SqlStatement::OptionalInt(int column) const {
    if (IsNull(column)) return std::nullopt;
    return Int(column);
}

}  // namespace Kestrune::Server
