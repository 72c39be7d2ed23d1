/*
 * Pins down the order of component life-cycle hooks and the rules for creating, destroying and
 * finding objects. Probes write their hook calls into a journal, and each table case drives a
 * fresh engine and compares the joined journal with one expected string. Cases also push their own
 * markers, which show where a call returned or how many objects are left. Separate tests cover
 * objects that survive scene loads, lookups, weak references and exceptions thrown from hooks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"

using namespace Kestrune::Engine;

namespace {

// Records every life-cycle call as "name:Hook" into a shared journal.
struct Journal {
    std::vector<std::string> lines;
    std::string Joined() const {
        std::string s;
        for (auto& l : lines) s += (s.empty() ? "" : " ") + l;
        return s;
    }
};

class Probe : public Component {
public:
    // Keeps a reference to the journal, so the journal must be declared before the runner whose
    // engine owns the probe.
    Probe(Journal& j, std::string name) : m_J(j), m_Name(std::move(name)) {}
    // Optional callbacks that let a case act from inside a hook. They can be set after
    // AddComponent, except that onAwake needs Awake to be held back first.
    std::function<void()> onAwake, onStart, onUpdate, onDisable;

protected:
    // "-returned" shows the component was still there when its hook came back (and, under
    // AddressSanitizer, that writing to it then is no use-after-free).
    void Awake() override {
        Log("Awake");
        if (onAwake) {
            onAwake();
            Log("Awake-returned");
        }
    }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); if (onStart) onStart(); }
    // The flag silences the journal entry alone; onUpdate still runs, so a case can act during
    // Update without cluttering its expected string.
    void Update() override { if (logUpdates) Log("Update"); if (onUpdate) onUpdate(); }
    void OnDisable() override {
        Log("OnDisable");
        if (onDisable) {
            onDisable();
            Log("OnDisable-returned");
        }
    }
    void OnDestroy() override { Log("OnDestroy"); }

public:
    bool logUpdates = true;

private:
    void Log(const char* hook) { m_J.lines.push_back(m_Name + ":" + hook); }
    Journal& m_J;
    std::string m_Name;
};

struct LifecycleCase {
    const char* name;
    std::function<void(HeadlessRunner&, Journal&)> run;
    const char* expected;
};

class LifecycleTest : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleTest, CallsHooksInOrder) {
    Journal j;  // outlives the engine, which logs OnDisable/OnDestroy while shutting down
    HeadlessRunner runner(7);
    // The comparison below comes before the runner is destroyed, so hooks logged during shutdown
    // do not belong in the expected strings.
    GetParam().run(runner, j);
    EXPECT_EQ(j.Joined(), GetParam().expected);
}

const LifecycleCase kCases[] = {
    {"AddedAtRuntime",
     [](HeadlessRunner& r, Journal& j) {
         auto* g = GameObject::Create("g");
         g->AddComponent<Probe>(j, "a");
         // Awake and OnEnable have already run inside AddComponent. Start waits for the first
         // frame, where it comes just before the first Update.
         r.StepFrames(2);
     },
     "a:Awake a:OnEnable a:Start a:Update a:Update"},
    {"CreatedInactiveWaitsForActivation",
     [](HeadlessRunner& r, Journal& j) {
         auto* g = GameObject::Create("g");
         g->SetActive(false);
         g->AddComponent<Probe>(j, "a");
         r.StepFrames(1);
         // Separates the two frames in the journal: with nothing logged before the bar, the
         // inactive frame ran no hooks.
         j.lines.push_back("|");
         g->SetActive(true);
         r.StepFrames(1);
     },
     "| a:Awake a:OnEnable a:Start a:Update"},
    {"DisabledComponentStillAwakes",
     [](HeadlessRunner& r, Journal& j) {
         // Holds back Awake until EndConstruction, so the component is already disabled when it
         // wakes and OnEnable does not run.
         r.GetEngine().BeginConstruction();
         auto* g = GameObject::Create("g");
         g->AddComponent<Probe>(j, "a")->SetEnabled(false);
         r.GetEngine().EndConstruction();
         r.StepFrames(1);
     },
     "a:Awake"},
    {"SceneLoadAwakesAllBeforeAnyStart",
     [](HeadlessRunner& r, Journal& j) {
         r.GetEngine().RegisterScene("s", [&j] {
             auto* a = GameObject::Create("a");
             a->AddComponent<Probe>(j, "a");
             auto* b = GameObject::Create("b", a);
             b->AddComponent<Probe>(j, "b");
         });
         r.LoadScene("s");
         // The load took place at once, outside a frame, so the probes can be found and silenced
         // before the first step.
         for (auto* p : r.GetEngine().FindObjectsOfType<Probe>()) p->logUpdates = false;
         r.StepFrames(1);
     },
     "a:Awake a:OnEnable b:Awake b:OnEnable a:Start b:Start"},
    {"DisableEnableCycle",
     [](HeadlessRunner& r, Journal& j) {
         auto* g = GameObject::Create("g");
         auto* p = g->AddComponent<Probe>(j, "a");
         p->logUpdates = false;
         r.StepFrames(1);
         g->SetActive(false);
         r.StepFrames(1);
         // Brings back OnEnable but not Start, which runs once in a component's life.
         g->SetActive(true);
         // Toggling between frames calls the hooks immediately, so a disable and enable in a row
         // still log both.
         p->SetEnabled(false);
         p->SetEnabled(true);
     },
     "a:Awake a:OnEnable a:Start a:OnDisable a:OnEnable a:OnDisable a:OnEnable"},
    {"ParentDestroyedWithChildrenAtEndOfFrame",
     [](HeadlessRunner& r, Journal& j) {
         auto* parent = GameObject::Create("p");
         auto* pp = parent->AddComponent<Probe>(j, "p");
         auto* child = GameObject::Create("c", parent);
         auto* cp = child->AddComponent<Probe>(j, "c");
         pp->logUpdates = cp->logUpdates = false;
         r.StepFrames(1);
         // Drops the start-up entries, so that the expected string covers the destruction alone.
         j.lines.clear();
         pp->onUpdate = [&j, parent] {
             // Inside a frame the destruction is put off to the end, which is why the marker below
             // comes first. Then the whole tree gets OnDisable before any of it gets OnDestroy.
             GameObject::Destroy(parent);
             j.lines.push_back("destroy-called");
         };
         r.StepFrames(1);
         j.lines.push_back(std::to_string(r.GetEngine().ObjectCount()));
     },
     "destroy-called p:OnDisable c:OnDisable p:OnDestroy c:OnDestroy 0"},
    {"ComponentAddedDuringUpdateStartsNextFrame",
     [](HeadlessRunner& r, Journal& j) {
         auto* g = GameObject::Create("g");
         auto* a = g->AddComponent<Probe>(j, "a");
         a->logUpdates = false;
         bool added = false;
         a->onUpdate = [&, g] {
             // The callback runs again in the second frame and would otherwise add another probe.
             if (added) return;
             added = true;
             g->AddComponent<Probe>(j, "b");
             j.lines.push_back("added");
         };
         r.StepFrames(2);
     },
     "a:Awake a:OnEnable a:Start b:Awake b:OnEnable added b:Start b:Update"},
    {"SceneLoadReplacesScene",
     [](HeadlessRunner& r, Journal& j) {
         auto& e = r.GetEngine();
         e.RegisterScene("one", [&j] { GameObject::Create("x")->AddComponent<Probe>(j, "one")->logUpdates = false; });
         e.RegisterScene("two", [&j] { GameObject::Create("y")->AddComponent<Probe>(j, "two")->logUpdates = false; });
         e.LoadScene("one");
         r.StepFrames(1);
         // Called between frames, so the old scene is torn down first and the new one is built
         // right away.
         e.LoadScene("two");
         r.StepFrames(1);
         j.lines.push_back(e.ActiveScene() + "/" + std::to_string(e.ObjectCount()));
     },
     "one:Awake one:OnEnable one:Start one:OnDisable one:OnDestroy two:Awake two:OnEnable two:Start two/1"},
    {"SceneLoadRequestedInsideFrameHappensAtItsEnd",
     [](HeadlessRunner& r, Journal& j) {
         auto& e = r.GetEngine();
         e.RegisterScene("next", [&j] { GameObject::Create("n")->AddComponent<Probe>(j, "n")->logUpdates = false; });
         auto* g = GameObject::Create("g");
         auto* p = g->AddComponent<Probe>(j, "g");
         p->logUpdates = false;
         p->onUpdate = [&e, &j] {
             // The request takes effect after this frame's updates. The new probe wakes at that
             // point but gets no Start, as no further frame is stepped.
             e.LoadScene("next");
             j.lines.push_back("requested");
         };
         r.StepFrames(1);
     },
     "g:Awake g:OnEnable g:Start requested g:OnDisable g:OnDestroy n:Awake n:OnEnable"},
    {"DestroyInAwakeStopsTheRest",
     [](HeadlessRunner& r, Journal& j) {
         auto* g = GameObject::Create("g");
         // Without this bracket Awake would run inside AddComponent, before the callback below is
         // set.
         r.GetEngine().BeginConstruction();
         auto* p = g->AddComponent<Probe>(j, "a");
         // An object destroyed in its own Awake skips OnEnable, and so OnDisable too, but still
         // gets OnDestroy.
         p->onAwake = [g] { GameObject::Destroy(g); };
         r.GetEngine().EndConstruction();
         r.StepFrames(1);
         j.lines.push_back(std::to_string(r.GetEngine().ObjectCount()));
     },
     "a:Awake a:Awake-returned a:OnDestroy 0"},
    {"InstantiateBuildsTheWholeTemplateBeforeAnyAwake",
     [](HeadlessRunner& r, Journal& j) {
         auto& e = r.GetEngine();
         e.RegisterTemplate("piece", [&j](GameObject* parent) {
             auto* root = GameObject::Create("piece", parent);
             auto* p = root->AddComponent<Probe>(j, "piece");
             p->logUpdates = false;
             // The child is created after this probe is added, so seeing it here shows that Awake
             // waited until the builder had finished.
             p->onAwake = [&j, root] { j.lines.push_back(root->FindChild("shadow") ? "sees-child" : "no-child"); };
             GameObject::Create("shadow", root)->AddComponent<Probe>(j, "shadow")->logUpdates = false;
             return root;
         });
         auto* board = GameObject::Create("board");
         GameObject* piece = e.Instantiate("piece", board);
         j.lines.push_back(piece && piece->Parent() == board ? "under-board" : "misplaced");
         std::string error;
         e.OnUncaughtError = [&error](const std::string& what) { error = what; };
         // An unknown template name gives null and reports an error through the handler instead of
         // throwing to the caller.
         j.lines.push_back(e.Instantiate("no such template") == nullptr && !error.empty() ? "unknown-null" : "?");
     },
     "piece:Awake sees-child piece:Awake-returned piece:OnEnable shadow:Awake shadow:OnEnable under-board unknown-null"},
    {"DestroySelfInAwakeBetweenFrames",
     [](HeadlessRunner& r, Journal& j) {
         // Stays alive, so the final count of 1 shows that the victim alone was freed.
         GameObject::Create("h")->AddComponent<Probe>(j, "h")->logUpdates = false;  // a bystander
         j.lines.clear();
         auto* victim = GameObject::Create("v");
         victim->SetActive(false);
         auto* p = victim->AddComponent<Probe>(j, "v");
         // Between frames Destroy normally frees at once. Here the object's own hook is still
         // running, so freeing waits until it has returned.
         p->onAwake = [victim] { GameObject::Destroy(victim); };
         victim->SetActive(true);  // Awake runs now, between frames
         j.lines.push_back(std::to_string(r.GetEngine().ObjectCount()));
     },
     "v:Awake v:Awake-returned v:OnDestroy 1"},
    {"DestroySelfInOnDisableBetweenFrames",
     [](HeadlessRunner& r, Journal& j) {
         auto* parent = GameObject::Create("p");
         auto* child = GameObject::Create("c", parent);
         auto* cp = child->AddComponent<Probe>(j, "c");
         auto* sibling = GameObject::Create("s", parent)->AddComponent<Probe>(j, "s");
         cp->logUpdates = sibling->logUpdates = false;
         r.StepFrames(1);
         j.lines.clear();
         // The child's OnDisable destroys the whole tree while the deactivation walks it.
         cp->onDisable = [parent] { GameObject::Destroy(parent); };
         parent->SetActive(false);
         j.lines.push_back(std::to_string(r.GetEngine().ObjectCount()));
     },
     "c:OnDisable c:OnDisable-returned s:OnDisable c:OnDestroy s:OnDestroy 0"},
};

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Runtime, LifecycleTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PersistentObjects, SurviveSceneLoadsAndStayFindable) {
    HeadlessRunner r(1);
    auto& e = r.GetEngine();
    e.RegisterScene("a", [] { GameObject::Create("scene-object"); });
    e.LoadScene("a");
    // Starts as a child of a scene object, the harder case: it has to be detached, or it would go
    // down with its parent.
    auto* keep = GameObject::Create("keeper", GameObject::Find("scene-object"));
    GameObject::DontDestroyOnLoad(keep);
    EXPECT_EQ(keep->Parent(), nullptr);
    e.LoadScene("a");
    EXPECT_EQ(GameObject::Find("keeper"), keep);
    // The keeper plus the scene object built by the second load; the first one is gone.
    EXPECT_EQ(e.ObjectCount(), 2u);
}

TEST(Hierarchy, FindsByNamePathTagAndType) {
    Journal j;
    HeadlessRunner r(1);
    auto* root = GameObject::Create("Board");
    auto* cells = GameObject::Create("Cells", root);
    auto* c12 = GameObject::Create("12", cells);
    c12->SetTag("Safe");
    c12->AddComponent<Probe>(j, "x");
    EXPECT_EQ(root->FindChild("Cells/12"), c12);
    // A bare name is looked up among the direct children; going deeper takes a path or
    // FindInChildren.
    EXPECT_EQ(root->FindChild("12"), nullptr);
    EXPECT_EQ(root->FindInChildren("12"), c12);
    EXPECT_EQ(GameObject::FindWithTag("Safe"), c12);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), c12->GetComponent<Probe>());
    // Deactivating the parent hides the cell from searches by tag and type, although the cell's
    // own active flag was not touched.
    cells->SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("Safe"), nullptr);
    EXPECT_EQ(r.GetEngine().FindObjectOfType<Probe>(), nullptr);
    // The argument includes inactive objects, so the probe is found again.
    EXPECT_NE(r.GetEngine().FindObjectOfType<Probe>(true), nullptr);
    // A reparent that would make a cycle is refused.
    root->SetParent(c12);
    EXPECT_EQ(root->Parent(), nullptr);
}

TEST(Refs, ResolveToNullOnceFreedEvenIfTheSlotIsReused) {
    HeadlessRunner r(1);
    auto* g = GameObject::Create("g");
    Ref<GameObject> ref(g);
    GameObject::Destroy(g);  // outside a frame: freed at once
    EXPECT_EQ(ref.Get(), nullptr);
    auto* h = GameObject::Create("h");  // very likely the same slot
    // A reference that compared the slot alone would now resolve to h.
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(Ref<GameObject>(h).Get(), h);
}

TEST(Errors, AnExceptionInUpdateIsReportedAndTheFrameGoesOn) {
    Journal j;
    std::vector<std::string> errors;
    HeadlessRunner r(1);
    r.GetEngine().OnUncaughtError = [&](const std::string& e) { errors.push_back(e); };
    auto* a = GameObject::Create("a")->AddComponent<Probe>(j, "a");
    // Thrown in both frames, and reported twice: a failing component is neither removed nor
    // disabled.
    a->onUpdate = [] { throw std::runtime_error("boom"); };
    auto* b = GameObject::Create("b")->AddComponent<Probe>(j, "b");
    a->logUpdates = false;
    (void)b;
    r.StepFrames(2);
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    // The other object gets its Update in both frames in spite of the exceptions.
    EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "b:Update"), 2);
}

}  // namespace
