/*
 * Checks the 2D physics through a headless engine: layer names and masks, circle and point
 * queries, trigger events, and how colliders follow their objects' transforms. A shared fixture
 * builds static trigger boxes and round pieces, whose Recorder components write enters and exits
 * into one log that the tests compare as text. The event tests step once to settle the starting
 * places, clear the log, make a change and then look at what was added. The query tests also ask
 * without a step after a change, since a query has to see the present transforms.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/LayerMask.h"
#include "engine/physics2d/Physics2D.h"

using namespace Kestrune::Engine;

namespace {

// Writes "<own object> enter|exit <other object>" for every trigger call it gets.
class Recorder : public Component {
public:
    explicit Recorder(std::vector<std::string>& log) : m_Log(log) {}
    std::function<void(Collider2D&)> onEnter;
    void OnTriggerEnter2D(Collider2D& other) override {
        m_Log.push_back(GetGameObject().Name() + " enter " + other.GetGameObject().Name());
        // Runs after the line is logged, so a hook that destroys the other object cannot lose the
        // record of the enter.
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit2D(Collider2D& other) override {
        m_Log.push_back(GetGameObject().Name() + " exit " + other.GetGameObject().Name());
    }

private:
    // Shared by the recorders of a test, which makes the order of calls between two objects
    // visible.
    std::vector<std::string>& m_Log;
};

struct PhysicsFixture : ::testing::Test {
    std::vector<std::string> log;  // outlives the engine, which may send exits while shutting down
    HeadlessRunner r{1};
    // Each test builds a new fixture and adds these names again; AddLayer answers a known name
    // with its existing layer, so no layers pile up.
    int pieceLayer = LayerMask::AddLayer("Piece");
    int cellLayer = LayerMask::AddLayer("Cell");

    // The box is one unit wide, so a cell at (2, 2) spans 1.5 to 2.5 on both axes. Tests that look
    // only at queries pass false to leave out the recorder.
    GameObject* Cell(const std::string& name, Vec2 at, bool withRecorder = true) {
        auto* g = GameObject::Create(name);
        g->SetLayer(cellLayer);
        g->GetTransform().SetPosition(at);
        auto* box = g->AddComponent<BoxCollider2D>(Vec2{1, 1});
        box->SetTrigger(true);
        box->SetStatic(true);
        if (withRecorder) g->AddComponent<Recorder>(log);
        return g;
    }
    // Pieces are neither triggers nor static unless a test changes that, so two overlapping pieces
    // raise no events.
    GameObject* Piece(const std::string& name, Vec2 at, float radius = 0.3f) {
        auto* g = GameObject::Create(name);
        g->SetLayer(pieceLayer);
        g->GetTransform().SetPosition(at);
        g->AddComponent<CircleCollider2D>(radius);
        g->AddComponent<Recorder>(log);
        return g;
    }
    std::vector<std::string> Names(const std::vector<Collider2D*>& hits) {
        std::vector<std::string> out;
        for (auto* c : hits) out.push_back(c->GetGameObject().Name());
        return out;
    }
};

using Physics = PhysicsFixture;

TEST(LayerMasks, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    int a = LayerMask::AddLayer("MaskTestA");
    EXPECT_GE(a, 8);
    EXPECT_EQ(LayerMask::AddLayer("MaskTestA"), a);  // adding again answers the same layer
    int b = LayerMask::AddLayer("MaskTestB");
    EXPECT_EQ(LayerMask::GetMask({"MaskTestA", "MaskTestB", "NoSuchLayer"}), (1 << a) | (1 << b));
    EXPECT_EQ(LayerMask::LayerToName(b), "MaskTestB");
    EXPECT_FALSE(LayerMask::SetLayerName(b, "MaskTestA"));  // names are unique
    EXPECT_FALSE(LayerMask::SetLayerName(32, "x"));
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    // NameToLayer answers -1 for an unknown name. Turning that into an empty mask, and not into a
    // shift by -1, lets the two calls be chained as OverlapQueries does.
    EXPECT_EQ(LayerMask::MaskOf(-1), 0);
}

struct OverlapCase {
    const char* name;
    Vec2 point;
    float radius;
    std::vector<const char*> layers;  // empty: every layer
    int maxResults;
    std::vector<std::string> expected;  // nearest first
};

class OverlapQueries : public PhysicsFixture, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapQueries, FilterByLayerAndLimitNearestFirst) {
    const OverlapCase& c = GetParam();
    // A 5 x 5 board of unit cells centred on whole coordinates, two pieces and a decoy.
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y) Cell("c" + std::to_string(x) + std::to_string(y), {float(x), float(y)}, false);
    // Seen from (2, 2), red contains the point, while blue's centre is 0.35 away and its edge
    // 0.05, within the 0.1 radius used by several cases.
    Piece("red", {2.1f, 2.0f});
    Piece("blue", {2.0f, 2.35f});
    // Both decoys sit exactly on the point that many cases ask about, so either would show up in
    // the results if its state were ignored.
    auto* off = Piece("hidden", {2.0f, 2.0f});
    off->SetActive(false);  // inactive colliders are never found
    auto* lone = Piece("disabled", {2.0f, 2.0f});
    lone->GetComponent<CircleCollider2D>()->SetEnabled(false);

    int mask = LayerMask::Everything;
    if (!c.layers.empty()) {
        // Starting from 0 keeps an unknown layer distinct from an empty list: {"NoSuchLayer"}
        // leaves the mask at 0 and matches nothing, while {} keeps Everything.
        mask = 0;
        for (auto* l : c.layers) mask |= LayerMask::MaskOf(LayerMask::NameToLayer(l));
    }
    auto hits = Physics2D::Get().OverlapCircle(c.point, c.radius, mask, c.maxResults);
    EXPECT_EQ(Names(hits), c.expected);

    // The buffer form gives the same answer, cut to the buffer.
    Collider2D* buffer[2] = {};
    int n = Physics2D::Get().OverlapCircle(c.point, c.radius, std::span<Collider2D*>(buffer, 2), mask);
    ASSERT_EQ(n, std::min<int>(2, static_cast<int>(Names(Physics2D::Get().OverlapCircle(c.point, c.radius, mask)).size())));
    // The second bound is for cases whose maxResults makes the expected list shorter than the
    // buffer: ZeroMaxResults expects no names, yet n is 2 there.
    for (int i = 0; i < n && i < static_cast<int>(c.expected.size()); ++i)
        EXPECT_EQ(buffer[i]->GetGameObject().Name(), c.expected[static_cast<size_t>(i)]);
}

// EdgeTouchesBoth asks with radius 0 at x = 0.5, where c00 ends and c10 begins. In
// WideCircleCrossesManyCells the nearest corner of c11 is (0.5, 0.5), about 0.71 away and so
// inside 1.2, while c02 starts at y = 1.5 and stays out. c01 and c10 are equally far and are
// expected in the order they were created.
INSTANTIATE_TEST_SUITE_P(
    Physics, OverlapQueries,
    ::testing::Values(
        OverlapCase{"PiecesOnly", {2, 2}, 0.1f, {"Piece"}, 10, {"red", "blue"}},
        OverlapCase{"CellsOnly", {2, 2}, 0.1f, {"Cell"}, 10, {"c22"}},
        OverlapCase{"EveryLayerNearestFirst", {2, 2}, 0.1f, {}, 10, {"c22", "red", "blue"}},
        OverlapCase{"MaxResultsKeepsTheNearest", {2, 2}, 0.1f, {}, 2, {"c22", "red"}},
        OverlapCase{"ZeroMaxResults", {2, 2}, 0.1f, {}, 0, {}},
        // A point exactly on the edge between two cells touches both.
        OverlapCase{"EdgeTouchesBoth", {0.5f, 0}, 0, {"Cell"}, 10, {"c00", "c10"}},
        OverlapCase{"WideCircleCrossesManyCells", {0, 0}, 1.2f, {"Cell"}, 10, {"c00", "c01", "c10", "c11"}},
        OverlapCase{"Nothing", {-3, -3}, 0.5f, {}, 10, {}},
        OverlapCase{"UnknownLayerMatchesNothing", {2, 2}, 0.5f, {"NoSuchLayer"}, 10, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TriggerCase {
    const char* name;
    // Gets the piece and the cell (a static trigger at the origin); the piece starts far away.
    std::function<void(HeadlessRunner&, GameObject* piece, GameObject* cell)> act;
    std::vector<std::string> expected;
};

class Triggers : public PhysicsFixture, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(Triggers, EnterAndExitReachEveryComponentOfBothObjects) {
    auto* cell = Cell("cell", {0, 0});
    auto* piece = Piece("piece", {5, 0});
    // This step lets the physics take in both colliders while they are apart; clearing the log
    // then leaves only what act causes.
    r.Step();
    log.clear();
    GetParam().act(r, piece, cell);
    EXPECT_EQ(log, GetParam().expected);
}

void Move(GameObject* g, Vec2 to) { g->GetTransform().SetPosition(to); }

// Both objects hear each event, the older object first.
const std::vector<std::string> kEnter = {"cell enter piece", "piece enter cell"};
const std::vector<std::string> kEnterExit = {"cell enter piece", "piece enter cell", "cell exit piece",
                                             "piece exit cell"};

INSTANTIATE_TEST_SUITE_P(
    Physics, Triggers,
    ::testing::Values(
        TriggerCase{"MoveInAndOut",
                    [](HeadlessRunner& r, GameObject* p, GameObject*) {
                        // The circle's left edge is at 0.6 - 0.3 = 0.3, inside the box, which ends
                        // at 0.5. The later move to 0.81 puts it at 0.51, just outside.
                        Move(p, {0.6f, 0});  // the circle reaches over the box's edge
                        r.StepFrames(2);     // no repeat while it stays
                        Move(p, {0.81f, 0});
                        r.Step();
                    },
                    kEnterExit},
        TriggerCase{"DisableAndEnableTheCollider",
                    [](HeadlessRunner& r, GameObject* p, GameObject*) {
                        auto* c = p->GetComponent<CircleCollider2D>();
                        // Disabled while it moves onto the cell, the collider must stay silent in
                        // the first step; the enter belongs to the step after enabling, and the
                        // exit to the step after disabling.
                        c->SetEnabled(false);
                        Move(p, {0, 0});
                        r.Step();
                        c->SetEnabled(true);
                        r.Step();
                        c->SetEnabled(false);
                        r.Step();
                    },
                    kEnterExit},
        TriggerCase{"DeactivateTheObject",
                    [](HeadlessRunner& r, GameObject* p, GameObject* cell) {
                        Move(p, {0, 0});
                        r.Step();
                        // The cell's Recorder still has to hear the exit although its object is
                        // now inactive.
                        cell->SetActive(false);
                        r.Step();
                    },
                    kEnterExit},
        TriggerCase{"DestroyedDuringAFrame",
                    [](HeadlessRunner& r, GameObject* p, GameObject*) {
                        Move(p, {0, 0});
                        r.Step();
                        struct Bomb : Component {
                            // A Ref because the bomb outlives its victim and goes on updating in
                            // the remaining frames, when a raw pointer would dangle.
                            Ref<GameObject> victim;
                            explicit Bomb(GameObject* v) : victim(v) {}
                            void Update() override { GameObject::Destroy(victim.Get()); }
                        };
                        GameObject::Create("bomb")->AddComponent<Bomb>(p);
                        r.StepFrames(3);
                    },
                    // The dying piece's own components get nothing: they are being destroyed.
                    {"cell enter piece", "piece enter cell", "cell exit piece"}},
        TriggerCase{"DestroyedBetweenFrames",
                    [](HeadlessRunner& r, GameObject* p, GameObject*) {
                        Move(p, {0, 0});
                        r.Step();
                        GameObject::Destroy(p);  // freed at once: the exit comes from its OnDestroy
                        r.StepFrames(2);
                    },
                    {"cell enter piece", "piece enter cell", "cell exit piece"}},
        TriggerCase{"OnlyTheColliderComponentDestroyed",
                    [](HeadlessRunner& r, GameObject* p, GameObject*) {
                        Move(p, {0, 0});
                        r.Step();
                        // The piece itself survives with its Recorder, so all four lines are
                        // expected, unlike the cases where the whole piece is destroyed.
                        GameObject::Destroy(p->GetComponent<CircleCollider2D>());
                        r.Step();
                    },
                    kEnterExit},
        TriggerCase{"NeitherIsATrigger",
                    [](HeadlessRunner& r, GameObject* p, GameObject* cell) {
                        cell->GetComponent<BoxCollider2D>()->SetTrigger(false);
                        Move(p, {0, 0});
                        r.Step();
                    },
                    {}},
        TriggerCase{"TwoStaticCollidersNeverReport",
                    [](HeadlessRunner& r, GameObject* p, GameObject*) {
                        p->GetComponent<CircleCollider2D>()->SetStatic(true);
                        Move(p, {0, 0});
                        // Bringing the collider to the cell explicitly makes sure that the silence
                        // comes from both being static, not from the move going unnoticed.
                        p->GetComponent<CircleCollider2D>()->SyncTransform();
                        r.Step();
                    },
                    {}},
        TriggerCase{"MovedStaticColliderCountsAtTheNextStep",
                    [](HeadlessRunner& r, GameObject* p, GameObject* cell) {
                        Move(p, {3, 0});
                        Move(cell, {3, 0});  // nobody tells the physics: the transform does
                        r.Step();
                    },
                    kEnter}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics, ColliderFreedWhileOverlappingIsNeverTouchedAfterwards) {
    // Under AddressSanitizer a call with the freed collider, or into the freed object's
    // components, is a use-after-free report.
    auto* cell = Cell("cell", {0, 0});
    auto* piece = Piece("piece", {0, 0});
    auto* other = Piece("other", {0.1f, 0});
    r.Step();
    // The two contacts are cell with piece and cell with other. The pieces overlap as well, but
    // with no trigger between them that pair is not counted.
    EXPECT_EQ(Physics2D::Get().ContactCount(), 2u);
    log.clear();
    GameObject::Destroy(cell);
    // The exits are in the log before any further step, because destroying outside a frame frees
    // the cell at once. Its own Recorder adds nothing, as it is going too.
    EXPECT_EQ(log, (std::vector<std::string>{"piece exit cell", "other exit cell"}));
    EXPECT_EQ(Physics2D::Get().ContactCount(), 0u);
    r.StepFrames(2);
    GameObject::Destroy(piece);
    GameObject::Destroy(other);
    r.StepFrames(2);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(Physics2D::Get().ColliderCount(), 0u);
}

TEST_F(Physics, ListenerDestroyingWhatItMeetsDuringTheStep) {
    // A piece that captures (destroys) every piece it lands on, as in the game.
    auto* hunter = Piece("hunter", {5, 5});
    hunter->GetComponent<CircleCollider2D>()->SetTrigger(true);
    // The prey stand at y = 0, 0.2 and 0.4. From (0, 0.2) the hunter is at most 0.2 from each
    // centre, well below the radii's sum of 0.6, so one step raises three enters, each destroying
    // an object while the step is still running.
    for (int i = 0; i < 3; ++i) Piece("prey" + std::to_string(i), {0, float(i) * 0.2f});
    hunter->GetComponent<Recorder>()->onEnter = [](Collider2D& other) { GameObject::Destroy(&other.GetGameObject()); };
    r.Step();
    log.clear();
    Move(hunter, {0, 0.2f});
    r.Step();
    EXPECT_EQ(r.GetEngine().ObjectCount(), 1u);
    // Each prey heard its enter before it went; the hunter got its exits as they were freed.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& l) { return l.rfind("hunter enter", 0) == 0; }), 3);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& l) { return l.rfind("hunter exit", 0) == 0; }), 3);
    EXPECT_EQ(Physics2D::Get().ContactCount(), 0u);
}

// A board with a static cell at local (2, 0) and a moving piece at local (0, 2); each case
// changes the board or the two and says where each collider is to be found now: at once in a
// query, and again after a step (nullptr: nowhere).
struct FollowCase {
    const char* name;
    std::function<void(GameObject* board, GameObject* cell, GameObject* piece)> act;
    std::optional<Vec2> cellAt, pieceAt;
};

class FollowTheTransform : public PhysicsFixture, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(FollowTheTransform, CollidersAreFoundWhereTheirObjectsNowAre) {
    auto* board = GameObject::Create("board");
    auto* cell = Cell("cell", {2, 0}, false);
    auto* piece = Piece("piece", {0, 2});
    cell->SetParent(board, false);
    piece->SetParent(board, false);
    r.Step();
    ASSERT_EQ(Physics2D::Get().OverlapPoint({2, 0}), cell->GetComponent<Collider2D>());
    const FollowCase& c = GetParam();
    // Destroyed between frames, objects are freed at once: look them up again.
    const Ref<GameObject> cellRef(cell), pieceRef(piece);
    c.act(board, cell, piece);
    auto check = [&](const char* when) {
        for (auto [ref, at, old] : {std::tuple{cellRef, c.cellAt, Vec2{2, 0}}, std::tuple{pieceRef, c.pieceAt, Vec2{0, 2}}}) {
            GameObject* object = ref.Get();
            Collider2D* mine = object && !object->IsDestroyed() ? object->GetComponent<Collider2D>() : nullptr;
            if (at) {
                EXPECT_NE(mine, nullptr) << when;
                EXPECT_EQ(Physics2D::Get().OverlapPoint(*at), mine) << when;
            }
            // The old place is checked only when the object is gone or has moved more than one
            // unit, so that it should no longer cover that point. Another collider may be there by
            // now: after BoardTurned the cell covers (0, 2), where the piece was.
            if (!at || (*at - old).Length() > 1) {
                Collider2D* there = Physics2D::Get().OverlapPoint(old);
                EXPECT_TRUE(there == nullptr || (mine && there != mine)) << "still at the old place " << when;
            }
        }
    };
    check("in the same frame");
    r.Step();
    check("after a step");
}

// Worked from local (2, 0) and (0, 2): a quarter turn puts the cell at (0, 2) and the piece at
// (-2, 0), and (0, 2.3) is still within the cell's half unit. A scale of 3 gives (6, 0) and (0,
// 6). Destroying the board takes its children with it, so neither is to be found.
INSTANTIATE_TEST_SUITE_P(
    Physics, FollowTheTransform,
    ::testing::Values(
        FollowCase{"BoardMoved", [](GameObject* b, GameObject*, GameObject*) { b->GetTransform().SetPosition({10, 0}); },
                   Vec2{12, 0}, Vec2{10, 2}},
        FollowCase{"BoardTurned",
                   [](GameObject* b, GameObject*, GameObject*) { b->GetTransform().SetLocalEulerAngles({0, 0, 90}); },
                   Vec2{0, 2.3f}, Vec2{-2, 0}},
        FollowCase{"BoardScaled",
                   [](GameObject* b, GameObject*, GameObject*) { b->GetTransform().SetLocalScale({3, 3, 1}); },
                   Vec2{6, 0}, Vec2{0, 6}},
        FollowCase{"MovedUnderAnotherParent",
                   [](GameObject*, GameObject* cell, GameObject* piece) {
                       auto* other = GameObject::Create("other");
                       other->GetTransform().SetPosition({-20, 0});
                       // With false the local (2, 0) is kept and now counts from the new parent,
                       // giving x = -20 + 2 = -18.
                       cell->SetParent(other, false);
                       piece->SetParent(other, true);  // stays where it is
                   },
                   Vec2{-18, 0}, Vec2{0, 2}},
        FollowCase{"HiddenWhileTheBoardMovedThenShown",
                   [](GameObject* b, GameObject* cell, GameObject* piece) {
                       // The board moves while both are inactive, so showing them again has to
                       // pick up the new place and not the one where they were hidden.
                       cell->SetActive(false);
                       piece->SetActive(false);
                       b->GetTransform().SetPosition({0, -10});
                       cell->SetActive(true);
                       piece->SetActive(true);
                   },
                   Vec2{2, -10}, Vec2{0, -8}},
        FollowCase{"BoardDestroyed", [](GameObject* b, GameObject*, GameObject*) { GameObject::Destroy(b); },
                   std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics, ABoardMovedUnderARestingPieceTriggersWithoutBeingToldTo) {
    auto* board = GameObject::Create("board");
    Cell("cell", {0, 0})->SetParent(board, false);
    Piece("piece", {12, 0});
    r.Step();
    log.clear();
    board->GetTransform().SetPosition({12, 0});
    r.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"cell enter piece", "piece enter cell"}));
    // And back: the cell's grid place is worked out again, the pair parts.
    board->GetTransform().SetPosition({0, 0});
    r.StepFrames(2);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(Physics, QuerySeesAMoveMadeInTheSameFrame) {
    auto* p = Piece("p", {0, 0});
    r.Step();
    // No step lies between the move and the queries, yet both the new place and the emptied old
    // one must be right.
    Move(p, {10, 10});
    EXPECT_EQ(Physics2D::Get().OverlapPoint({10, 10}), p->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::Get().OverlapPoint({0, 0}), nullptr);
}

}  // namespace
