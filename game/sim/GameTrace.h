#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"

namespace Kestrune::Engine {
class EventSystem;
}

namespace Kestrune {

class MatchTrace;

// What the running game shows and does, as JSON lines, for tools and end-to-end tests that
// drive the real window: every scene loaded ("scene"), what a tap can reach whenever that
// changes and settles ("tappables", window pixels), every click delivered ("click"), the online
// lobby's pages and rooms ("online", "room"), and the events of each match (see MatchTrace). Each line is flushed at once, so a reader sees it while the game runs.
class GameTrace : public Engine::EngineService {
public:
    GameTrace();
    ~GameTrace() override;

    // Starts tracing the current engine into `file` (truncated); false when it cannot be written.
    static bool Start(const std::filesystem::path& file);

    void OnPhase(Engine::FramePhase phase) override;

private:
    void Write(const nlohmann::ordered_json& line);
    void OnScene(const std::string& name);
    void WriteTappablesIfChanged(Engine::EventSystem* events);

    std::ofstream m_Out;
    static constexpr int SettleFrames = 6;
    std::string m_LastTappables, m_PendingTappables;
    int m_StableFrames = 0;
    std::unique_ptr<MatchTrace> m_Match;
    Engine::Subscription m_SceneSub, m_ClickSub, m_PageSub, m_RoomSub;
};

}  // namespace Kestrune
