/*
 * Keeps at most one parsed room code in the session: each Set replaces the earlier one, and Take
 * empties the slot as it reads it.
 */
#include "game/online/OnlineInvite.h"

#include "game/session/Session.h"
#include "online/RoomCode.h"

namespace Kestrune::OnlinePlay {

namespace {
struct Invite {
    std::optional<std::string> Code;
};
Invite& State() { return Session::Current().Get<Invite>(); }
}  // namespace

void OnlineInvite::Set(const std::string& typed) { State().Code = Online::RoomCode::Parse(typed); }
bool OnlineInvite::Pending() { return State().Code.has_value(); }
std::optional<std::string> OnlineInvite::Take() { return std::exchange(State().Code, std::nullopt); }

}  // namespace Kestrune::OnlinePlay
