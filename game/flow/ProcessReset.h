#pragma once

namespace Kestrune {

// The one place where the game's process-wide state goes back to what a fresh process has: the
// menu's match settings, the ads manager and the ad network it started, the backend client's
// address and session, the sign-in adapters and the providers' stand-ins, the offline switch.
// A host that runs several sessions of the game in one process (the tests) calls it between
// them; the game itself, one session per process, never does. Everything that belongs to one match lives in that match's MatchState instead.
void ResetProcessState();

}  // namespace Kestrune
