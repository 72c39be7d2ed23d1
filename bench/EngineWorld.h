#pragma once
// A headless engine world of plain objects at a chosen scale: objects with trivial components,
// endless tweens and colliders (static board cells, moving pieces). Header only, as every
// bench/*.cpp is a program of its own; the engine frame and the match frame both measure it.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"

class EngineWorld {
public:
    // A component with a value for the float tweens; the ticking kind also has a trivial Update.
    class Quiet : public Kestrune::Engine::Component {
    public:
        float value = 0;
    };
    class Ticker : public Quiet {
    public:
        int ticks = 0;

    protected:
        void Update() override { ++ticks; }
    };

    struct Counts {
        int objects = 1000, componentsPerObject = 2, cells = 225, pieces = 25, tweens = 500;
    };
    struct Parts {
        bool updates = true, tweens = true, colliders = true;
    };

    std::unique_ptr<Kestrune::Engine::Runtime> engine;
    int frames = 0;

    explicit EngineWorld(Parts parts) : EngineWorld(parts, Counts{}) {}
    EngineWorld(Parts parts, Counts counts)
        : engine(std::make_unique<Kestrune::Engine::Runtime>(Kestrune::Engine::EngineOptions{{}, 7, true})) {
        using namespace Kestrune::Engine;
        const int Cells = counts.cells, Pieces = counts.pieces;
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
        while (static_cast<int>(all.size()) < counts.objects)
            all.push_back(GameObject::Create("ui" + std::to_string(all.size())));
        for (auto* g : all)
            for (int c = 0; c < counts.componentsPerObject; ++c) {
                if (parts.updates)
                    g->AddComponent<Ticker>();
                else
                    g->AddComponent<Quiet>();  // same component count, nothing to update
            }
        if (parts.tweens && !all.empty()) {
            // The pieces wander across the board (so contacts come and go), the rest pulse, fade
            // and count, all endlessly.
            int made = 0;
            for (int i = 0; i < Pieces && made < counts.tweens; ++i, ++made)
                DOLocalMove(pieces[size_t(i)]->GetTransform(), {float(14 - i % 15) * 72.0f, float(i % 7) * 150.0f, 0},
                            2.0f + 0.1f * float(i))
                    .SetEase(Ease::InOutSine)
                    .SetLoops(-1, LoopType::Yoyo);
            for (size_t k = size_t(Cells + Pieces + 1); made < counts.tweens; ++k, ++made) {
                GameObject* g = all[k % all.size()];
                switch (made % 3) {
                    case 0: DOScale(g->GetTransform(), 1.2f, 0.6f).SetLoops(-1, LoopType::Yoyo); break;
                    case 1:
                        DOLocalMove(g->GetTransform(), {100, 50, 0}, 1.5f)
                            .SetEase(Ease::OutBack)
                            .SetLoops(-1, LoopType::Restart);
                        break;
                    default: {
                        auto* c = g->GetComponent<Quiet>();
                        if (!c) break;
                        Tweens::To(c, [c] { return c->value; }, [c](float v) { c->value = v; }, 1.0f, 0.8f)
                            .SetLoops(-1, LoopType::Yoyo)
                            .SetEase(Ease::Linear);
                    }
                }
            }
        }
        Step(3);  // Start everything, build the static grid
    }
    ~EngineWorld() { engine.reset(); }

    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Step(1.0f / 60.0f);
        frames += n;
    }
};
