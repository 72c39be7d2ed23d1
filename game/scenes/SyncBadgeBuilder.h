#pragma once
#include "engine/core/GameObject.h"

namespace Kestrune {
class ProgressSyncChecker;

// The "not synchronised" badge and its checker: an orange chip with a warning mark (a spinner
// while reconnecting) that a tap asks to reconnect. Hidden until the checker shows it.
class SyncBadgeBuilder {
public:
    static ProgressSyncChecker* Make(Engine::GameObject* parent, Engine::Vec2 position);
};

}  // namespace Kestrune
