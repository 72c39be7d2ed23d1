// One frame of a headless engine at the scale of a busy match screen: 1,000 objects, 2,000
// components with a trivial Update, 500 running tweens and 250 colliders (225 static board
// cells, 25 moving pieces). Target: under 100 us per frame on one core.
// The part benchmarks run the same world with only one system busy, to show where time goes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"

using namespace Kestrune::Engine;

namespace {

// A component with a value for the float tweens; the ticking kind also has a trivial Update.
class Quiet : public Component {
public:
    float value = 0;
};

class Ticker : public Quiet {
public:
    int ticks = 0;

protected:
    void Update() override { ++ticks; }
};

struct World {
    std::unique_ptr<Runtime> engine;
    int frames = 0;

    struct Parts {
        bool updates = true, tweens = true, colliders = true;
    };

    explicit World(Parts parts) : engine(std::make_unique<Runtime>(EngineOptions{{}, 7, true})) {
        constexpr int Objects = 1000, Cells = 225, Pieces = 25, Tweens = 500;
        std::vector<GameObject*> all;
        auto* board = GameObject::Create("board");
        all.push_back(board);
        for (int i = 0; i < Cells; ++i) {
            auto* cell = GameObject::Create("cell" + std::to_string(i), board);
            cell->GetTransform().SetLocalPosition({float(i % 15) * 72.0f, float(i / 15) * 72.0f, 0});
            if (parts.colliders) {
                auto* box = cell->AddComponent<BoxCollider2D>(Vec2{70, 70});
                box->SetTrigger(true);
                box->SetStatic(true);
            }
            all.push_back(cell);
        }
        std::vector<GameObject*> pieces;
        for (int i = 0; i < Pieces; ++i) {
            auto* piece = GameObject::Create("piece" + std::to_string(i), board);
            piece->GetTransform().SetLocalPosition({float(i % 5) * 200.0f, float(i / 5) * 200.0f, 0});
            if (parts.colliders) piece->AddComponent<CircleCollider2D>(25.0f);
            pieces.push_back(piece);
            all.push_back(piece);
        }
        while (static_cast<int>(all.size()) < Objects) all.push_back(GameObject::Create("ui" + std::to_string(all.size())));
        // Two ticking components on every object: 2,000.
        for (auto* g : all) {
            if (parts.updates) {
                g->AddComponent<Ticker>();
                g->AddComponent<Ticker>();
            } else {
                g->AddComponent<Quiet>();  // same component count, nothing to update
                g->AddComponent<Quiet>();
            }
        }
        if (parts.tweens) {
            // The pieces wander across the board (so contacts come and go), the rest pulse, fade
            // and count, all endlessly.
            int made = 0;
            for (int i = 0; i < Pieces; ++i, ++made)
                DOLocalMove(pieces[size_t(i)]->GetTransform(), {float(14 - i % 15) * 72.0f, float(i % 7) * 150.0f, 0},
                            2.0f + 0.1f * float(i))
                    .SetEase(Ease::InOutSine)
                    .SetLoops(-1, LoopType::Yoyo);
            for (size_t k = Cells + Pieces + 1; made < Tweens; ++k, ++made) {
                GameObject* g = all[k % all.size()];
                switch (made % 3) {
                    case 0: DOScale(g->GetTransform(), 1.2f, 0.6f).SetLoops(-1, LoopType::Yoyo); break;
                    case 1:
                        DOLocalMove(g->GetTransform(), {100, 50, 0}, 1.5f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Restart);
                        break;
                    default: {
                        auto* c = g->GetComponent<Quiet>();
                        Tweens::To(c, [c] { return c->value; }, [c](float v) { c->value = v; }, 1.0f, 0.8f)
                            .SetLoops(-1, LoopType::Yoyo)
                            .SetEase(Ease::Linear);
                    }
                }
            }
        }
        Step(3);  // Start everything, build the static grid
    }
    ~World() { engine.reset(); }

    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Step(1.0f / 60.0f);
        frames += n;
    }
};

void Report(benchmark::State& state, World& w) {
    state.counters["objects"] = static_cast<double>(w.engine->ObjectCount());
    state.counters["components"] = static_cast<double>(w.engine->ComponentCount());
    if (auto* tm = w.engine->FindService<TweenManager>()) state.counters["tweens"] = static_cast<double>(tm->ActiveCount());
    if (auto* ph = w.engine->FindService<Physics2D>()) {
        state.counters["colliders"] = static_cast<double>(ph->ColliderCount());
        state.counters["contacts"] = static_cast<double>(ph->ContactCount());
    }
}

void BM_EngineFrame(benchmark::State& state) {
    World w({});
    for (auto _ : state) w.Step();
    Report(state, w);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_FrameUpdatesOnly(benchmark::State& state) {
    World w({true, false, false});
    for (auto _ : state) w.Step();
    Report(state, w);
}
BENCHMARK(BM_FrameUpdatesOnly)->Unit(benchmark::kMicrosecond);

void BM_FrameTweensOnly(benchmark::State& state) {
    World w({false, true, false});
    for (auto _ : state) w.Step();
    Report(state, w);
}
BENCHMARK(BM_FrameTweensOnly)->Unit(benchmark::kMicrosecond);

void BM_FramePhysicsOnly(benchmark::State& state) {
    World w({false, false, true});
    for (auto _ : state) w.Step();
    Report(state, w);
}
BENCHMARK(BM_FramePhysicsOnly)->Unit(benchmark::kMicrosecond);

void BM_FrameIdle(benchmark::State& state) {
    World w({false, false, false});
    for (auto _ : state) w.Step();
    Report(state, w);
}
BENCHMARK(BM_FrameIdle)->Unit(benchmark::kMicrosecond);

// The game's own query: which pieces stand on a square.
void BM_OverlapCircle(benchmark::State& state) {
    World w({false, true, true});
    Collider2D* hits[8];
    float x = 0;
    for (auto _ : state) {
        x = x > 1000 ? 0 : x + 13;
        benchmark::DoNotOptimize(Physics2D::Get().OverlapCircle({x, 300}, 30, std::span<Collider2D*>(hits, 8)));
    }
}
BENCHMARK(BM_OverlapCircle);

}  // namespace
