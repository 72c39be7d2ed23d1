#include "game/match_ui/AvatarController.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Runtime.h"
#include "engine/core/Random.h"
#include "game/match_ui/Avatar.h"

namespace Kestrune {

void AvatarController::Start() {
    // Faces by their number among AvatarSprites, so a resumed match can give each seat its own.
    std::vector<int> pool;
    int own = -1;
    for (size_t i = 0; i < AvatarSprites.size(); ++i) {
        if (AvatarSprites[i] == PlayerAvatar && own < 0)
            own = static_cast<int>(i);
        else
            pool.push_back(static_cast<int>(i));
    }
    // Faces come from a generator of their own, so they never change the match's dice; seeded
    // runs (tests, tools) keep the same faces.
    const auto& options = Engine::Runtime::Current().Options();
    Engine::RandomSource faces(options.seeded
                                   ? options.seed ^ 0xa5a7a12u
                                   : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (const auto& ref : Avatars) {
        Avatar* avatar = ref.Get();
        if (!avatar) continue;
        avatar->Faces = AvatarSprites;
        if (pool.empty()) continue;
        const auto i = static_cast<size_t>(faces.Range(0, static_cast<int>(pool.size())));
        avatar->SetFaceNumber(pool[i]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (!Avatars.empty())
        if (Avatar* first = Avatars.front().Get()) {
            if (own >= 0)
                first->SetFaceNumber(own);
            else
                first->SetAvatar(PlayerAvatar);
        }
}

}  // namespace Kestrune
