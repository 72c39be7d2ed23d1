#include "game/services/Singleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/HeadlessRunner.h"

namespace Kestrune {
namespace {

using Engine::GameObject;

// A single-instance component that counts how often its own creation code runs.
class Keeper : public Singleton<Keeper> {
public:
    static inline int ClaimedAwakes = 0;
    int Scene = 0;

protected:
    void Awake() override {
        if (!ClaimInstance()) return;
        ++ClaimedAwakes;
    }
};

template <typename T>
struct Box {};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override { Keeper::ClaimedAwakes = 0; }
    Engine::HeadlessRunner m_Runner{7};
};

TEST(SingletonSceneTest, SecondComponentInANewlyLoadedSceneRemovesItself) {
    const struct Case {
        bool dontDestroy, loadInsideFrame;
        int survivorScene;
    } cases[] = {
        {true, false, 1},   // the first survives the load; the newcomer goes
        {true, true, 1},    // the same when the load comes from game code during a frame
        {false, false, 2},  // the first went with its scene, so the newcomer takes over
        {false, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("dontDestroy " + std::to_string(c.dontDestroy) + ", in frame " + std::to_string(c.loadInsideFrame));
        Engine::HeadlessRunner runner{7};
        Keeper::ClaimedAwakes = 0;
        // Scenes "A" and "B" each bring their own Keeper on an object under a parent.
        for (int scene : {1, 2})
            runner.GetEngine().RegisterScene(scene == 1 ? "A" : "B", [scene, c] {
                GameObject* parent = GameObject::Create("Scene " + std::to_string(scene) + " Root");
                GameObject* holder = GameObject::Create("Scene " + std::to_string(scene) + " Keeper", parent);
                auto* keeper = holder->AddComponent<Keeper>();
                keeper->DontDestroy = c.dontDestroy;
                keeper->Scene = scene;
            });
        runner.LoadScene("A");
        runner.StepFrames(2);
        Keeper* first = Keeper::Instance();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->Scene, 1);
        // Surviving scene loads means leaving the parent: only root objects are kept.
        EXPECT_EQ(first->GetGameObject().Parent() == nullptr, c.dontDestroy);

        if (c.loadInsideFrame)
            runner.GetEngine().GetScheduler().Invoke(0, [] { Engine::Runtime::Current().LoadScene("B"); });
        else
            runner.LoadScene("B");
        runner.StepFrames(3);

        const auto keepers = runner.GetEngine().FindObjectsOfType<Keeper>(true);
        ASSERT_EQ(keepers.size(), 1u);
        EXPECT_EQ(keepers[0]->Scene, c.survivorScene);
        EXPECT_EQ(Keeper::Instance(), keepers[0]);
        EXPECT_TRUE(keepers[0]->IsInstance());
        // The duplicate's object went with it, its creation code never ran past the claim.
        EXPECT_EQ(GameObject::Find(c.survivorScene == 1 ? "Scene 2 Keeper" : "Scene 1 Keeper"), nullptr);
        EXPECT_EQ(Keeper::ClaimedAwakes, c.survivorScene == 1 ? 1 : 2);
        // The rest of the new scene is untouched.
        EXPECT_NE(GameObject::Find("Scene 2 Root"), nullptr);
    }
}

TEST_F(SingletonTest, InstanceFindsAnExistingComponentOrMakesOneNamedAfterTheType) {
    // Nothing there: one is made on an object of its own, once.
    Keeper* made = Keeper::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject().Name(), "Keeper");
    EXPECT_EQ(Keeper::Instance(), made);
    EXPECT_EQ(m_Runner.GetEngine().FindObjectsOfType<Keeper>().size(), 1u);
    EXPECT_EQ(Keeper::ClaimedAwakes, 1);

    // Once it is gone, a component already in the scene is found instead of making another.
    GameObject::Destroy(&made->GetGameObject());
    m_Runner.Step();
    m_Runner.GetEngine().BeginConstruction();  // as inside a scene build: no Awake yet
    auto* placed = GameObject::Create("Placed")->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), placed);
    m_Runner.GetEngine().EndConstruction();  // its Awake finds itself already the instance
    EXPECT_TRUE(placed->IsInstance());
    EXPECT_EQ(m_Runner.GetEngine().FindObjectsOfType<Keeper>().size(), 1u);
    EXPECT_EQ(GameObject::Find("Keeper"), nullptr);
}

TEST_F(SingletonTest, InstanceAskedInsideASceneBuildIsClaimedBeforeItWakes) {
    m_Runner.GetEngine().RegisterScene("Asks", [] {
        Keeper* a = Keeper::Instance();
        Keeper* b = Keeper::Instance();  // no second one while the first still waits for Awake
        a->Scene = a == b ? 1 : -1;
    });
    m_Runner.LoadScene("Asks");
    m_Runner.Step();
    const auto keepers = m_Runner.GetEngine().FindObjectsOfType<Keeper>();
    ASSERT_EQ(keepers.size(), 1u);
    EXPECT_EQ(keepers[0]->Scene, 1);
    EXPECT_EQ(Keeper::ClaimedAwakes, 1);
}

TEST_F(SingletonTest, ANewcomerInTheFrameTheInstanceIsDestroyedTakesOver) {
    Keeper* old = Keeper::Instance();
    Keeper* newcomer = nullptr;
    Keeper* askedWhileDying = nullptr;
    m_Runner.GetEngine().GetScheduler().Invoke(0, [&] {
        GameObject::Destroy(&old->GetGameObject());  // freed only at the end of this frame
        newcomer = GameObject::Create("Newcomer")->AddComponent<Keeper>();
        askedWhileDying = Keeper::Instance();
    });
    m_Runner.StepFrames(2);
    EXPECT_EQ(askedWhileDying, newcomer);
    const auto keepers = m_Runner.GetEngine().FindObjectsOfType<Keeper>();
    ASSERT_EQ(keepers.size(), 1u);
    EXPECT_EQ(keepers[0], newcomer);
    EXPECT_EQ(Keeper::Instance(), newcomer);
}

TEST_F(SingletonTest, OtherThreadsGetTheExistingInstanceAndNeverMakeOne) {
    // With none, a worker thread gets null and nothing is created off the main thread.
    Keeper* seen = reinterpret_cast<Keeper*>(1);
    std::thread([&] { seen = Keeper::Instance(); }).join();
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(m_Runner.GetEngine().FindObjectOfType<Keeper>(), nullptr);

    Keeper* main = Keeper::Instance();
    std::vector<std::thread> threads;
    std::atomic<int> same{0};
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            for (int k = 0; k < 1000; ++k)
                if (Keeper::Instance() == main) ++same;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(same.load(), 8000);
}

TEST(SingletonTypeName, IsTheTypesOwnNameWithoutNamespaces) {
    const struct {
        const std::type_info& type;
        const char* expected;
    } cases[] = {
        {typeid(Keeper), "Keeper"},
        {typeid(Engine::GameObject), "GameObject"},
        {typeid(Box<Engine::GameObject>), "Box<Kestrune::Engine::GameObject>"},  // "::" inside <> stays
    };
    for (const auto& c : cases) EXPECT_EQ(SingletonDetail::TypeName(c.type), c.expected);
}

}  // namespace
}  // namespace Kestrune
