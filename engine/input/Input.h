#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Math.h"
#include "engine/input/TextEntry.h"
#include "engine/render/Viewport.h"

union SDL_Event;

namespace Kestrune::Engine {

enum class PointerPhase { Down, Move, Up, Cancel };
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One change of a pointer (the mouse is pointer 0, fingers are 1 and up) in canvas units.
struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int pointerId = 0;
    Vec2 position{};  // canvas units, origin at the centre, y up
};

struct Touch {
    int fingerId = 0;
    Vec2 position{};  // screen pixels, origin bottom-left (as mobile engines report touches)
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Backspace, Return, Escape, Left, Right, Delete, Tab, Other };

// Mouse, touch and keyboard of the running engine, sampled once per frame in the Input phase.
// Events come from the window (HandleSdlEvent) or are injected by tests and tools in canvas
// units (InjectTap and friends): both take the same path, so a simulated tap is a real tap.
class Input : public EngineService {
public:
    static Input& Get() { return Runtime::Current().Service<Input>(); }

    // ---- feeding
    void SetViewport(const Viewport& v) { m_Viewport = v; }
    const Viewport& GetViewport() const { return m_Viewport; }
    // Queues a window event for the next Input phase; true when it was an input event.
    bool HandleSdlEvent(const SDL_Event& event);
    void InjectPointer(PointerPhase phase, Vec2 canvasPosition, int pointerId = 0);
    // Down and up at the same point, both seen in the next frame.
    void InjectTap(Vec2 canvasPosition, int pointerId = 0);
    void InjectText(const std::string& utf8);
    void InjectKey(Key key);
    // What the platform's own text entry did (a browser page's input element).
    void InjectTextEntry(const TextEntryChange& change);

    // ---- this frame
    const std::vector<PointerEvent>& PointerEvents() const { return m_FramePointer; }
    const std::string& TextThisFrame() const { return m_FrameText; }
    const std::vector<Key>& KeysThisFrame() const { return m_FrameKeys; }
    // The platform text entry's changes this frame: the latest value, and whether it was
    // confirmed or cancelled.
    const TextEntryChange& TextEntryThisFrame() const { return m_FrameEntry; }
    bool KeyPressed(Key k) const;

    // Mouse-style queries over the primary pointer (mouse or first finger).
    bool GetMouseButtonDown(int button = 0) const { return button == 0 && m_PrimaryDown; }
    bool GetMouseButtonUp(int button = 0) const { return button == 0 && m_PrimaryUp; }
    bool GetMouseButton(int button = 0) const { return button == 0 && m_PrimaryHeld; }
    Vec2 PointerPosition() const { return m_PrimaryPosition; }  // canvas units
    Vec2 MousePosition() const;                                   // screen pixels, origin bottom-left
    int TouchCount() const { return static_cast<int>(m_Touches.size()); }
    Touch GetTouch(int index) const;

    // Text entry: the window shows the on-screen keyboard / starts IME while active, over
    // `entry`'s place on the screen (TextEntryOverlay).
    void StartTextInput(const TextEntry& entry = {});
    // The edited field's text after the game cut or filtered it, for the platform's entry.
    void SetTextEntryValue(const std::string& text);
    void StopTextInput();
    bool TextInputActive() const { return m_TextInput; }

    void OnPhase(FramePhase phase) override;

private:
    struct Queued {
        enum Kind { Pointer, Text, KeyPress, Entry } kind;
        PointerEvent pointer;
        std::string text;
        Key key = Key::Other;
        bool touch = false;
        TextEntryChange entry;
    };
    void Apply(const Queued& q);

    Viewport m_Viewport;
    std::vector<Queued> m_Queue;
    std::vector<PointerEvent> m_FramePointer;
    std::string m_FrameText;
    std::vector<Key> m_FrameKeys;
    TextEntryChange m_FrameEntry;
    std::vector<Touch> m_Touches;
    bool m_PrimaryDown = false, m_PrimaryUp = false, m_PrimaryHeld = false;
    Vec2 m_PrimaryPosition{};
    bool m_TextInput = false;
};

}  // namespace Kestrune::Engine
