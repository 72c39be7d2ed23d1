/*
 * Turns a text script into timed steps and plays them on the running engine. Parse validates the
 * whole text and sorts the steps by time; Play hands them to the runtime's UiScript service and
 * resets its state. From then on OnPhase runs the steps that have come due after each rendered
 * frame, and Run injects a tap, saves a picture or raises the quit flag. A step that fails while
 * playing is added to the error list and playback goes on.
 */
#include "engine/ui/UiScript.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderService.h"
#include "engine/ui/EventSystem.h"

namespace Kestrune::Engine {
namespace {

// A partial path has to start at a separator: "Play" matches "Menu/Play" but not "Menu/AutoPlay".
// The strict size test also keeps the index of the character before the match valid.
bool Names(const GameObject& g, const std::string& name) {
    if (g.Name() == name) return true;
    const std::string path = ObjectPath(g);
    if (path == name) return true;
    return path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
           path[path.size() - name.size() - 1] == '/';
}

bool ReadNumber(const std::string& word, double& out) {
    try {
        size_t used = 0;
        out = std::stod(word, &used);
        // stod stops quietly at the first bad character, so "1.5s" is rejected by comparing the 3
        // characters used with the word's 4.
        return used == word.size();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

std::vector<UiScript::Step> UiScript::Parse(const std::string& text) {
    std::vector<Step> steps;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Blank and comment lines count too, so reported numbers match the script as written.
        ++number;
        // getline leaves the carriage return of a Windows line ending in place.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        auto fail = [&](const std::string& why) {
            throw std::invalid_argument("line " + std::to_string(number) + ": " + why + " (\"" + line + "\")");
        };
        std::istringstream words(line);
        std::string at, when, verb;
        words >> at >> when >> verb;
        Step s;
        s.line = number;
        if (at != "at" || !ReadNumber(when, s.at) || s.at < 0) fail("a step starts with \"at SECONDS\"");
        std::string rest;
        std::getline(words, rest);
        // When only blanks remain, find_first_not_of returns npos and min turns that into erasing
        // the whole string.
        rest.erase(0, std::min(rest.size(), rest.find_first_not_of(" \t")));
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
        if (verb == "tap") {
            std::istringstream xy(rest);
            std::string a, b, extra;
            xy >> a >> b >> extra;
            double x = 0, y = 0;
            // Only exactly two numbers make a point. "tap Level 2" and "tap 5" fall through and
            // are taken as names, with inner spaces kept.
            if (!a.empty() && !b.empty() && extra.empty() && ReadNumber(a, x) && ReadNumber(b, y)) {
                s.kind = Step::Kind::TapPoint;
                s.point = {static_cast<float>(x), static_cast<float>(y)};
            } else if (!rest.empty()) {
                s.kind = Step::Kind::TapName;
                s.text = rest;
            } else {
                fail("tap wants a name or X Y");
            }
        } else if (verb == "shot") {
            if (rest.empty()) fail("shot wants a file name");
            s.kind = Step::Kind::Shot;
            s.text = rest;
        } else if (verb == "quit") {
            if (!rest.empty()) fail("quit takes nothing after it");
            s.kind = Step::Kind::Quit;
        } else {
            fail("the step is tap, shot or quit");
        }
        steps.push_back(std::move(s));
    }
    // OnPhase stops at the first step that is not due, so it needs time order. The stable sort
    // keeps steps with equal times in script order, so a tap written before a shot runs first.
    std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.at < b.at; });
    return steps;
}

UiScript& UiScript::Play(std::vector<Step> steps) {
    UiScript& script = Runtime::Current().Service<UiScript>();
    script.m_Steps = std::move(steps);
    script.m_Next = 0;
    // Negative means the clock has not started; the first Render phase sets it, so time spent
    // before that does not count.
    script.m_Started = -1;
    script.m_Quit = false;
    script.m_Errors.clear();
    return script;
}

// After the frame is drawn: a picture shows what the step before it led to, and a tap is seen
// by the next frame's input, as a finger's would be.
void UiScript::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Render || m_Quit) return;
    const double now = Time::UnscaledTimeSinceStart();
    if (m_Started < 0) m_Started = now;
    while (m_Next < m_Steps.size() && m_Steps[m_Next].at <= now - m_Started + 1e-9) Run(m_Steps[m_Next++]);
}

void UiScript::Run(const Step& step) {
    const std::string where = "line " + std::to_string(step.line) + ": ";
    switch (step.kind) {
        case Step::Kind::TapPoint: Input::Get().InjectTap(step.point); break;
        case Step::Kind::TapName: {
            // The first match wins when several objects share the name. If there is none, the
            // error is recorded at once, with no waiting for the object to appear.
            for (const auto& t : EventSystem::Get().Tappables())
                if (Names(t.handler->GetGameObject(), step.text)) {
                    Input::Get().InjectTap(t.tapPoint);
                    return;
                }
            m_Errors.push_back(where + "nothing named \"" + step.text + "\" can be tapped now");
            break;
        }
        case Step::Kind::Shot: {
            std::string error;
            if (!RenderService::Get().GetRenderer().Capture(step.text, error))
                m_Errors.push_back(where + "no picture " + step.text + ": " + error);
            break;
        }
        case Step::Kind::Quit: m_Quit = true; break;
    }
}

}  // namespace Kestrune::Engine
