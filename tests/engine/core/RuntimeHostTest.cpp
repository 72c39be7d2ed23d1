#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Runtime.h"

using namespace Kestrune::Engine;

namespace {

struct Target {
    std::string Name;
};

// Reads what its scene's load handed it, as a screen's component does in Awake.
class ArgumentReader : public Component {
public:
    explicit ArgumentReader(std::vector<std::string>& seen) : m_Seen(seen) {}

protected:
    void Awake() override {
        const Target* t = Runtime::Current().SceneArgument<Target>();
        m_Seen.push_back(t ? t->Name : "none");
    }

private:
    std::vector<std::string>& m_Seen;
};

// A scene's arguments travel with its load, inside a frame or not, and go with the next load.
TEST(SceneArguments, TravelWithTheirLoadAndGoWithTheNext) {
    HeadlessRunner r;
    Runtime& e = r.GetEngine();
    std::vector<std::string> seen;
    e.RegisterScene("s", [&seen] { GameObject::Create("reader")->AddComponent<ArgumentReader>(seen); });
    e.RegisterScene("other", [] {});

    e.LoadScene("s", Target{"direct"});
    e.GetScheduler().Invoke(0, [&e] { e.LoadScene("s", Target{"from a frame"}); });
    r.Step();
    e.LoadScene("s");
    e.LoadScene("other", std::string("not a target"));
    EXPECT_EQ(e.SceneArgument<Target>(), nullptr) << "arguments of another type read as none";

    EXPECT_EQ(seen, (std::vector<std::string>{"direct", "from a frame", "none"}));
}

struct Hosted : EngineService {
    int Phases = 0;
    void OnPhase(FramePhase) override { ++Phases; }
};

// A service the host lends outlives the engines it was lent to, and each engine sees it as its own.
TEST(LentServices, OutliveTheEnginesTheyWereLentTo) {
    Hosted hosted;
    for (int i = 0; i < 2; ++i) {
        HeadlessRunner r;
        r.GetEngine().Provide(hosted);
        EXPECT_EQ(r.GetEngine().FindService<Hosted>(), &hosted);
        EXPECT_EQ(&r.GetEngine().Service<Hosted>(), &hosted) << "no second one is made";
        r.Step();
    }
    EXPECT_GT(hosted.Phases, 0);
    HeadlessRunner r;
    r.GetEngine().Provide(hosted);
    r.GetEngine().Withdraw<Hosted>();
    EXPECT_EQ(r.GetEngine().FindService<Hosted>(), nullptr);
}

// Engines made one after another and destroyed in any order leave no dangling current engine.
TEST(CurrentEngine, FallsBackOnlyToEnginesStillAlive) {
    struct Case {
        const char* name;
        std::vector<int> destroyOrder;  // indices of three engines made 0, 1, 2
    };
    const Case cases[] = {
        {"last made first", {2, 1, 0}},
        {"first made first", {0, 1, 2}},
        {"middle first", {1, 2, 0}},
        {"middle last", {0, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<Runtime>> engines;
        for (int i = 0; i < 3; ++i) engines.push_back(std::make_unique<Runtime>());
        for (size_t k = 0; k < c.destroyOrder.size(); ++k) {
            engines[static_cast<size_t>(c.destroyOrder[k])].reset();
            if (k + 1 == c.destroyOrder.size()) break;
            ASSERT_TRUE(Runtime::HasCurrent());
            const Runtime* current = &Runtime::Current();
            bool alive = false;
            for (const auto& e : engines) alive = alive || e.get() == current;
            EXPECT_TRUE(alive);
        }
        EXPECT_FALSE(Runtime::HasCurrent());
    }
}

}  // namespace
