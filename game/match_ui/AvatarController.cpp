#include "game/match_ui/AvatarController.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Runtime.h"
#include "engine/core/Random.h"
#include "game/match_ui/Avatar.h"

namespace Kestrune {

void AvatarController::Start() {
    std::vector<Engine::SpritePtr> pool = AvatarSprites;
    if (auto it = std::find(pool.begin(), pool.end(), PlayerAvatar); it != pool.end()) pool.erase(it);
    // Faces come from a generator of their own, so they never change the match's dice; seeded
    // runs (tests, tools) keep the same faces.
    const auto& options = Engine::Runtime::Current().Options();
    Engine::RandomSource faces(options.seeded
                                   ? options.seed ^ 0xa5a7a12u
                                   : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (const auto& ref : Avatars) {
        Avatar* avatar = ref.Get();
        if (!avatar || pool.empty()) continue;
        const auto i = static_cast<size_t>(faces.Range(0, static_cast<int>(pool.size())));
        avatar->SetAvatar(pool[i]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (!Avatars.empty())
        if (Avatar* first = Avatars.front().Get()) first->SetAvatar(PlayerAvatar);
}

}  // namespace Kestrune
