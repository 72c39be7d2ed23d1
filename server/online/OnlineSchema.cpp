/*
 * Builds one SQL script whose IF NOT EXISTS clauses let it run again over tables that are already
 * there; `bigint` is pasted in as it stands.
 */
#include "server/online/OnlineSchema.h"

namespace Kestrune::Server {

std::string OnlineSchema::Step(const std::string& bigint) {
    // The matches table comes first because the seats reference it.
    return R"SQL(
CREATE TABLE IF NOT EXISTS online_matches (
  id TEXT PRIMARY KEY,
  settings TEXT NOT NULL,
  state TEXT NOT NULL,
  result TEXT,
  created_ms )SQL" + bigint + R"SQL( NOT NULL,
  ended_ms )SQL" + bigint + R"SQL(
);
CREATE TABLE IF NOT EXISTS online_match_seats (
  match_id TEXT NOT NULL REFERENCES online_matches(id) ON DELETE CASCADE,
  seat INTEGER NOT NULL,
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  PRIMARY KEY (match_id, seat)
);
CREATE INDEX IF NOT EXISTS online_match_seats_by_player ON online_match_seats(player_id);
)SQL";
}

}  // namespace Kestrune::Server
