#pragma once

namespace Kestrune {

// Back to what a fresh process has: the current session's state goes (the save record in memory,
// the menu's match settings, ads, the backend client's address and session, sign-in, the offline
// switch...), and the outside services' stand-ins forget this run. A host that runs several
// sessions of the game in one process (the tests) calls it between them; the game itself, one
// session per process, never does. Everything of one match lives in that match's MatchState.
void ResetProcessState();

}  // namespace Kestrune
