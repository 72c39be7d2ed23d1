/*
 * Asks the current session for its save record, so this accessor keeps no copy.
 */
#include "game/persistence/SaveRecordState.h"

#include "game/session/Session.h"

namespace Kestrune::DataPersistence {

SaveRecordState& SaveRecordState::Current() { return Session::Current().Get<SaveRecordState>(); }

}  // namespace Kestrune::DataPersistence
