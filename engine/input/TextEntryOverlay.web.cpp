#include "engine/input/TextEntryOverlay.h"

#include <emscripten/emscripten.h>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace Kestrune::Engine {
namespace {

// One input element over the canvas, made on first use. Its keys stay with it (SDL listens on
// the window and would take Backspace and Return a second time); every change sends the whole
// value, Return confirms, Escape cancels, and losing the focus leaves the field. A value the game cut is written
// back, but not while an IME is composing (that would break the composition).
EM_JS(void, ShowEntry, (float x, float y, float w, float h, const char* text, int limit, int password, int numeric), {
    const canvas = Module.canvas;
    let e = Module.kestruneEntry;
    if (!e) {
        const input = document.createElement("input");
        input.id = "kestrune-entry";
        input.autocomplete = "off";
        input.setAttribute("autocorrect", "off");
        input.setAttribute("autocapitalize", "words");
        input.spellcheck = false;
        // The game draws the text and caret; the element only takes the keyboard.
        input.style.cssText = "position:fixed;margin:0;padding:0 4px;border:0;outline:0;background:transparent;" +
                              "color:transparent;caret-color:transparent;box-sizing:border-box;z-index:10;display:none";
        document.body.appendChild(input);
        e = Module.kestruneEntry = { input: input, open: false, composing: false, pending: null };
        const send = () => {
            const size = lengthBytesUTF8(input.value) + 1;
            const text = _malloc(size);
            stringToUTF8(input.value, text, size);
            Module._kestrune_text_entry_value(text);
            _free(text);
        };
        const end = (how) => {
            if (!e.open) return;
            e.open = false;
            Module._kestrune_text_entry_end(how);
        };
        input.addEventListener("input", send);
        input.addEventListener("compositionstart", () => { e.composing = true; });
        input.addEventListener("compositionend", () => {
            e.composing = false;
            if (e.pending !== null) { input.value = e.pending; e.pending = null; }
            send();
        });
        for (const type of ["keydown", "keyup", "keypress"]) {
            input.addEventListener(type, (event) => {
                event.stopPropagation();
                if (type !== "keydown" || event.isComposing) return;
                if (event.key === "Enter") { event.preventDefault(); end(1); }
                else if (event.key === "Escape") { event.preventDefault(); end(0); }
            });
        }
        input.addEventListener("blur", () => end(2));
    }
    const input = e.input;
    const box = canvas.getBoundingClientRect();
    const scale = box.width / canvas.width;
    input.style.left = (box.left + x * scale) + "px";
    input.style.top = (box.top + y * scale) + "px";
    input.style.width = (w * scale) + "px";
    input.style.height = (h * scale) + "px";
    // Phones zoom into inputs whose text is smaller than 16 CSS pixels.
    input.style.fontSize = Math.max(16, h * scale * 0.6) + "px";
    input.type = password ? "password" : "text";
    input.inputMode = numeric ? "numeric" : "text";
    if (limit > 0) input.maxLength = limit * 2; else input.removeAttribute("maxlength");
    input.value = UTF8ToString(text);
    input.style.display = "block";
    e.open = true;
    e.pending = null;
    input.focus({ preventScroll: true });
    const end = input.value.length;
    input.setSelectionRange(end, end);
});

EM_JS(void, SetEntryValue, (const char* text), {
    const e = Module.kestruneEntry;
    if (!e || !e.open) return;
    const value = UTF8ToString(text);
    if (e.composing) e.pending = value;
    else if (e.input.value !== value) e.input.value = value;
});

EM_JS(void, HideEntry, (), {
    const e = Module.kestruneEntry;
    if (!e) return;
    // The game closed it: no cancel goes back.
    e.open = false;
    e.input.blur();
    e.input.style.display = "none";
});

}  // namespace

void TextEntryOverlay::Show(const TextEntry& entry) {
    ShowEntry(entry.screen.x, entry.screen.y, entry.screen.width, entry.screen.height, entry.text.c_str(),
              entry.characterLimit, entry.password ? 1 : 0, entry.numeric ? 1 : 0);
}

void TextEntryOverlay::SetValue(const std::string& text) { SetEntryValue(text.c_str()); }

void TextEntryOverlay::Hide() { HideEntry(); }

}  // namespace Kestrune::Engine

extern "C" {
// The page's input element changed: its whole value, in UTF-8.
EMSCRIPTEN_KEEPALIVE void kestrune_text_entry_value(const char* text) {
    Kestrune::Engine::TextEntryChange change;
    change.value = text ? text : "";
    Kestrune::Engine::Input::Get().InjectTextEntry(change);
}

// The page's input element was confirmed (1: Return), cancelled (0: Escape) or left (2: it lost
// the focus).
EMSCRIPTEN_KEEPALIVE void kestrune_text_entry_end(int how) {
    Kestrune::Engine::TextEntryChange change;
    (how == 1 ? change.confirmed : how == 0 ? change.cancelled : change.left) = true;
    Kestrune::Engine::Input::Get().InjectTextEntry(change);
}
}
