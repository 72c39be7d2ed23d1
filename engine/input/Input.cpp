/*
 * Collects mouse, touch, keyboard and text-entry events in one queue and turns them into a
 * snapshot per frame. HandleSdlEvent and the Inject methods append to m_Queue; readers see nothing
 * of it until OnPhase runs for the Input phase, clears last frame's values and applies the queue
 * in arrival order. Window positions become canvas units at queuing time, so the viewport must be
 * set before events are fed. Live touches and the primary pointer's held state and position carry
 * over between frames.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>

#include "engine/input/TextEntryOverlay.h"

namespace Kestrune::Engine {
namespace {
// Keypad Enter counts as Return, and the Android back button as Escape. HandleSdlEvent drops keys
// that map to Other; typed characters arrive through SDL_TEXTINPUT instead.
Key KeyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_TAB: return Key::Tab;
        default: return Key::Other;
    }
}
}  // namespace

bool Input::HandleSdlEvent(const SDL_Event& e) {
    Queued q{};
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can also report a finger as mouse events under SDL_TOUCH_MOUSEID. They are
            // dropped because the finger events below already carry the touch; taking both would
            // press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            q.kind = Queued::Pointer;
            q.pointer = {e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up, 0,
                         m_Viewport.ScreenToCanvas({float(e.button.x), float(e.button.y)})};
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            q.kind = Queued::Pointer;
            q.pointer = {PointerPhase::Move, 0, m_Viewport.ScreenToCanvas({float(e.motion.x), float(e.motion.y)})};
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            q.kind = Queued::Pointer;
            q.touch = true;
            PointerPhase ph = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                              : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                       : PointerPhase::Move;
            // SDL gives finger positions as fractions of the window: 0.5 on a viewport 1080 pixels
            // wide becomes 540.
            Vec2 px{e.tfinger.x * m_Viewport.pixelWidth, e.tfinger.y * m_Viewport.pixelHeight};
            // Adding 1 keeps fingers clear of id 0, the mouse: SDL finger 0 becomes 1, finger 2005
            // becomes 6.
            q.pointer = {ph, 1 + static_cast<int>(e.tfinger.fingerId % 1000), m_Viewport.ScreenToCanvas(px)};
            break;
        }
        case SDL_TEXTINPUT:
            q.kind = Queued::Text;
            q.text = e.text.text;
            break;
        case SDL_KEYDOWN:
            q.kind = Queued::KeyPress;
            q.key = KeyOf(e.key.keysym.sym);
            if (q.key == Key::Other) return false;
            break;
        default: return false;
    }
    m_Queue.push_back(std::move(q));
    return true;
}

void Input::InjectPointer(PointerPhase phase, Vec2 pos, int id) {
    Queued q{};
    q.kind = Queued::Pointer;
    q.pointer = {phase, id, pos};
    q.touch = id > 0;
    m_Queue.push_back(std::move(q));
}

// For the primary pointer, GetMouseButtonDown and GetMouseButtonUp are then true in the same frame
// while GetMouseButton is already false.
void Input::InjectTap(Vec2 pos, int id) {
    InjectPointer(PointerPhase::Down, pos, id);
    InjectPointer(PointerPhase::Up, pos, id);
}

void Input::InjectText(const std::string& utf8) {
    Queued q{};
    q.kind = Queued::Text;
    q.text = utf8;
    m_Queue.push_back(std::move(q));
}

void Input::InjectKey(Key key) {
    Queued q{};
    q.kind = Queued::KeyPress;
    q.key = key;
    m_Queue.push_back(std::move(q));
}

void Input::InjectTextEntry(const TextEntryChange& change) {
    Queued q{};
    q.kind = Queued::Entry;
    q.entry = change;
    m_Queue.push_back(std::move(q));
}

bool Input::KeyPressed(Key k) const { return std::find(m_FrameKeys.begin(), m_FrameKeys.end(), k) != m_FrameKeys.end(); }

Vec2 Input::MousePosition() const {
    Vec2 s = m_Viewport.CanvasToScreen(m_PrimaryPosition);
    // Flips y from top-down to bottom-up: 100 on a viewport 1080 pixels high gives 980.
    return {s.x, m_Viewport.pixelHeight - s.y};
}

Touch Input::GetTouch(int i) const {
    // The default Touch has finger id 0 and phase Began, so callers must check the index against
    // TouchCount to tell it from a real one.
    if (i < 0 || i >= TouchCount()) return {};
    return m_Touches[static_cast<size_t>(i)];
}

void Input::StartTextInput(const TextEntry& entry) {
    // Set even when SDL video is not running, so TextInputActive also works in a headless run,
    // where the overlay is skipped.
    m_TextInput = true;
    if (SDL_WasInit(SDL_INIT_VIDEO)) TextEntryOverlay::Show(entry);
}

void Input::SetTextEntryValue(const std::string& text) {
    if (m_TextInput && SDL_WasInit(SDL_INIT_VIDEO)) TextEntryOverlay::SetValue(text);
}

void Input::StopTextInput() {
    m_TextInput = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) TextEntryOverlay::Hide();
}

void Input::Apply(const Queued& q) {
    switch (q.kind) {
        case Queued::Text: m_FrameText += q.text; return;
        case Queued::KeyPress: m_FrameKeys.push_back(q.key); return;
        case Queued::Entry:
            // Several changes can fall in one frame: the last value wins while the flags
            // accumulate, so a value followed by a confirm leaves both set.
            if (q.entry.value) m_FrameEntry.value = q.entry.value;
            m_FrameEntry.confirmed = m_FrameEntry.confirmed || q.entry.confirmed;
            m_FrameEntry.cancelled = m_FrameEntry.cancelled || q.entry.cancelled;
            m_FrameEntry.left = m_FrameEntry.left || q.entry.left;
            return;
        case Queued::Pointer: break;
    }
    const PointerEvent& p = q.pointer;
    m_FramePointer.push_back(p);
    // The front touch holds the primary role. With finger 3 down before finger 7, moves of 7 reach
    // PointerEvents and GetTouch but leave the mouse-style state alone.
    bool primary = p.pointerId == 0 || m_Touches.empty() || m_Touches.front().fingerId == p.pointerId;
    if (q.touch) {
        Vec2 s = m_Viewport.CanvasToScreen(p.position);
        Vec2 bottomLeft{s.x, m_Viewport.pixelHeight - s.y};
        auto it = std::find_if(m_Touches.begin(), m_Touches.end(), [&](const Touch& t) { return t.fingerId == p.pointerId; });
        // A move or release of a finger without a recorded press adds no touch.
        if (p.phase == PointerPhase::Down && it == m_Touches.end())
            m_Touches.push_back({p.pointerId, bottomLeft, TouchPhase::Began});
        else if (it != m_Touches.end()) {
            it->position = bottomLeft;
            // Began survives moves within the same frame, so a reader that samples once per frame
            // still sees the touch start.
            it->phase = p.phase == PointerPhase::Up       ? TouchPhase::Ended
                        : p.phase == PointerPhase::Cancel ? TouchPhase::Canceled
                        : it->phase == TouchPhase::Began  ? TouchPhase::Began
                                                          : TouchPhase::Moved;
        }
    }
    if (!primary) return;
    m_PrimaryPosition = p.position;
    if (p.phase == PointerPhase::Down) {
        m_PrimaryDown = true;
        m_PrimaryHeld = true;
    } else if (p.phase == PointerPhase::Up || p.phase == PointerPhase::Cancel) {
        m_PrimaryUp = true;
        m_PrimaryHeld = false;
    }
}

void Input::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    // Touches that ended last frame are gone now; the others are stationary until they move.
    std::erase_if(m_Touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : m_Touches) t.phase = TouchPhase::Stationary;
    m_FramePointer.clear();
    m_FrameText.clear();
    m_FrameKeys.clear();
    m_FrameEntry = {};
    // m_PrimaryHeld stays as it is: a button that is simply held sends no further events to set it
    // again.
    m_PrimaryDown = m_PrimaryUp = false;
    auto queue = std::move(m_Queue);
    m_Queue.clear();
    for (const auto& q : queue) Apply(q);
}

}  // namespace Kestrune::Engine
