#include "server/economy/EconomySchema.h"

namespace Kestrune::Server {

std::string EconomySchema::Step(const std::string& bigint) {
    // die_seed is unique: one payout per die seed, whether the server or a device drew it, so a
    // server match's log cannot be paid again as an offline one.
    return R"SQL(
CREATE TABLE IF NOT EXISTS economy_matches (
  match_id TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  kind TEXT NOT NULL,
  settings TEXT NOT NULL,
  die_seed TEXT NOT NULL UNIQUE,
  fee )SQL" + bigint + R"SQL( NOT NULL,
  started_ms )SQL" + bigint + R"SQL( NOT NULL,
  expires_ms )SQL" + bigint + R"SQL( NOT NULL,
  settled_ms )SQL" + bigint + R"SQL(,
  log_hash TEXT,
  verified )SQL" + bigint + R"SQL( NOT NULL DEFAULT 1,
  result TEXT
);
CREATE INDEX IF NOT EXISTS economy_matches_by_player ON economy_matches(player_id, kind, settled_ms);
CREATE TABLE IF NOT EXISTS economy_ad_tokens (
  nonce TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  purpose TEXT NOT NULL,
  redeemed_ms )SQL" + bigint + R"SQL( NOT NULL
);
)SQL";
}

}  // namespace Kestrune::Server
