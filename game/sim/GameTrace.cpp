/*
 * Writes JSON lines about the running game from two sources: subscriptions to scenes, lobby pages,
 * rooms and match events, and a look at the tappable elements at the end of each frame. Start
 * opens the file and sets up most subscriptions; the one for clicks waits in OnPhase until an
 * event system exists. All lines pass through Write to one stream.
 */
#include "game/sim/GameTrace.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPath.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/menus/OnlineLobbyController.h"
#include "game/scenes/GameScene.h"
#include "game/sim/MatchTrace.h"

namespace Kestrune {

using json = nlohmann::ordered_json;

// Defined here, where MatchTrace is a complete type: the header only forward-declares it, and the
// unique_ptr member needs the full type to destroy it.
GameTrace::GameTrace() = default;
GameTrace::~GameTrace() = default;

bool GameTrace::Start(const std::filesystem::path& file) {
    auto& engine = Engine::Runtime::Current();
    GameTrace& trace = engine.Service<GameTrace>();
    trace.m_Out.open(file, std::ios::binary | std::ios::trunc);
    if (!trace.m_Out) return false;
    // The handlers hold a reference to the trace; their subscriptions are its members, so they end
    // with it.
    trace.m_SceneSub = engine.OnSceneLoaded.Subscribe([&trace](const std::string& name) { trace.OnScene(name); });
    // The match events are static: listening from now on hears each match from its set-up.
    trace.m_Match = std::make_unique<MatchTrace>([&trace](const json& line) { trace.Write(line); });
    using Lobby = Controllers::OnlineLobbyController;
    trace.m_PageSub = Lobby::PageShown.Subscribe([&trace](Lobby::Page page, const std::string& title, const std::string& text) {
        // Indexed by the page's numeric value, so the names must follow the order of Lobby::Page,
        // and a page added there needs a name here.
        static const char* const names[] = {"Message", "Choices", "Room"};
        trace.Write({{"e", "online"}, {"page", names[static_cast<int>(page)]}, {"title", title}, {"text", text}});
    });
    trace.m_RoomSub = Lobby::RoomShown.Subscribe([&trace](const Online::RoomUpdate& room) {
        json seats = json::array();
        for (const auto& p : room.Players) seats.push_back({{"seat", p.Seat}, {"name", p.Name}, {"bot", p.Bot.has_value()}});
        trace.Write({{"e", "room"}, {"code", room.Code}, {"seats", room.Seats}, {"host", room.Host}, {"players", seats}});
    });
    return true;
}

void GameTrace::Write(const json& line) {
    if (!m_Out) return;
    m_Out << line.dump() << '\n';
    m_Out.flush();
}

void GameTrace::OnScene(const std::string& name) {
    // Forgetting the old keys lets a new scene report its tappables even if they equal the last
    // scene's. A scene with none writes no line, as its empty key matches the cleared one.
    m_LastTappables.clear();
    m_PendingTappables.clear();
    Write({{"e", "scene"}, {"name", name}});
    if (name == GameScene::Name && m_Match) m_Match->AttachScene(Engine::Runtime::Current());
}

void GameTrace::OnPhase(Engine::FramePhase phase) {
    if (phase != Engine::FramePhase::EndOfFrame || !m_Out) return;
    // The trace only looks: it never creates the event system itself, so it cannot hide a game
    // whose screens forgot to bring one.
    auto* events = Engine::Runtime::Current().FindService<Engine::EventSystem>();
    // Checked each frame because the event system may appear later; the Active test keeps one
    // click from being written twice.
    if (events && !m_ClickSub.Active())
        m_ClickSub = events->OnClicked.Subscribe([this](Engine::Component& c) {
            Write({{"e", "click"}, {"name", c.GetGameObject().Name()}, {"path", Engine::ObjectPath(c.GetGameObject())}});
        });
    WriteTappablesIfChanged(events);
}

void GameTrace::WriteTappablesIfChanged(Engine::EventSystem* events) {
    const Engine::Viewport& view = Engine::Input::Get().GetViewport();
    const float scale = view.Scale();
    json items = json::array();
    // A line is due once the set of tappables or their places changed and then held still for
    // a few frames: a popup that scales in is reported where it stops, not at every step.
    std::string key;
    std::vector<Engine::EventSystem::Tappable> tappables;
    if (events) tappables = events->Tappables();
    for (const auto& t : tappables) {
        const Engine::Vec2 at = view.CanvasToScreen(t.tapPoint);
        const std::string path = Engine::ObjectPath(t.handler->GetGameObject());
        items.push_back({{"name", t.handler->GetGameObject().Name()},
                         {"path", path},
                         {"x", std::lround(at.x)},
                         {"y", std::lround(at.y)},
                         {"w", std::lround(t.bounds.width * scale)},
                         {"h", std::lround(t.bounds.height * scale)}});
        // The key uses cells of 6 pixels, so small jitter does not count as movement: x 100 and
        // 103 both round to 17, while 106 gives 18. Size is left out, so a change of size alone
        // brings no new line.
        key += path + "@" + std::to_string(std::lround(at.x / 6)) + "," +
               std::to_string(std::lround(at.y / 6)) + ";";
    }
    if (key != m_PendingTappables) {
        m_PendingTappables = key;
        m_StableFrames = 0;
        return;
    }
    // The frame that brings a new key sets the count to 0, and the sixth unchanged frame after it
    // writes the line. Later frames count past 6 and write nothing; a set that moves and returns
    // to the last written key is not repeated.
    if (++m_StableFrames != SettleFrames || key == m_LastTappables) return;
    m_LastTappables = key;
    Write({{"e", "tappables"}, {"scene", Engine::Runtime::Current().ActiveScene()}, {"items", items}});
}

}  // namespace Kestrune
