// The browser's WebSocketClient: the page's WebSocket through emscripten. The browser calls back
// between frames on the main thread; the calls only queue, and Poll hands the queue over, so the
// game sees the same order as with the native client.
#include <emscripten/emscripten.h>
#include <emscripten/websocket.h>

#include <algorithm>

#include "platform/WebSocketClient.h"

namespace Kestrune::Platform {

// A nonzero Socket is a connecting or open one. The browser's callbacks hold a raw pointer to this
// object, so it must stay at one address and delete its socket before it goes.
struct WebSocketClient::Impl {
    std::string Url;
    Retry RetryTimes;
    std::string Greeting;
    std::vector<Event> Events;
    EMSCRIPTEN_WEBSOCKET_T Socket = 0;
    bool Open = false;
    bool Running = false;
    // The emscripten_get_now time of the next attempt; -1 when none is scheduled.
    double ReconnectAtMs = -1;
    std::chrono::milliseconds Pause{0};

    Impl(std::string url, Retry retry) : Url(std::move(url)), RetryTimes(retry), Pause(retry.First) {}
    ~Impl() { Close(); }

    void Emit(Event::Kind kind, std::string text) { Events.push_back({kind, std::move(text)}); }

    static EM_BOOL OnOpen(int, const EmscriptenWebSocketOpenEvent*, void* data) {
        auto* self = static_cast<Impl*>(data);
        self->Open = true;
        // Only a connection that opened resets the pause, so repeated failures keep lengthening
        // it.
        self->Pause = self->RetryTimes.First;
        self->Emit(Event::Kind::Opened, "");
        // Sent inside the callback that sets Open, so no Send from the game can get ahead of the
        // greeting.
        if (!self->Greeting.empty()) emscripten_websocket_send_utf8_text(self->Socket, self->Greeting.c_str());
        return EM_TRUE;
    }

    static EM_BOOL OnMessage(int, const EmscriptenWebSocketMessageEvent* e, void* data) {
        auto* self = static_cast<Impl*>(data);
        // Binary frames are dropped without an event.
        if (!e->isText) return EM_TRUE;
        // Text frames arrive with a terminating zero counted in numBytes.
        uint32_t n = e->numBytes;
        // "hello" arrives with numBytes 6 and is handed on as 5 characters.
        if (n > 0 && e->data[n - 1] == 0) --n;
        self->Emit(Event::Kind::Message, std::string(reinterpret_cast<const char*>(e->data), n));
        return EM_TRUE;
    }

    static EM_BOOL OnClose(int, const EmscriptenWebSocketCloseEvent* e, void* data) {
        // The text is copied into Lost's own string before Close deletes the socket.
        static_cast<Impl*>(data)->Lost(e->reason[0] ? e->reason : "connection closed");
        return EM_TRUE;
    }

    static EM_BOOL OnError(int, const EmscriptenWebSocketErrorEvent*, void* data) {
        static_cast<Impl*>(data)->Lost("cannot connect");
        return EM_TRUE;
    }

    void Connect() {
        EmscriptenWebSocketCreateAttributes attributes;
        emscripten_websocket_init_create_attributes(&attributes);
        attributes.url = Url.c_str();
        attributes.createOnMainThread = EM_TRUE;
        Socket = emscripten_websocket_new(&attributes);
        // A failed creation gives zero or a negative code. Socket must go back to 0, since any
        // other value counts as a live socket. Start and Tick have set ReconnectAtMs to -1, so
        // Lost passes its guard and reports the failure.
        if (Socket <= 0) {
            Socket = 0;
            Lost("bad address: " + Url);
            return;
        }
        emscripten_websocket_set_onopen_callback(Socket, this, OnOpen);
        emscripten_websocket_set_onmessage_callback(Socket, this, OnMessage);
        emscripten_websocket_set_onclose_callback(Socket, this, OnClose);
        emscripten_websocket_set_onerror_callback(Socket, this, OnError);
    }

    void Close() {
        if (!Socket) return;
        emscripten_websocket_close(Socket, 1000, "");
        emscripten_websocket_delete(Socket);  // no callback comes after this
        Socket = 0;
        // Send and IsOpen look only at this flag, so it must fall together with the socket.
        Open = false;
    }

    // An error and a close can both come for one socket: only the first counts.
    void Lost(std::string why) {
        // The first call closes the socket and schedules a retry, so a second one finds no socket
        // and a time set, and returns. Without this the loss would be reported twice and the pause
        // doubled twice.
        if (!Socket && ReconnectAtMs >= 0) return;
        Close();
        Emit(Event::Kind::Closed, std::move(why));
        if (!Running) return;
        // With the default Retry, a first loss at 1000 ms schedules the attempt for 1250 and
        // leaves a pause of 500 for the next.
        ReconnectAtMs = emscripten_get_now() + static_cast<double>(Pause.count());
        Pause = std::min(Pause * 2, RetryTimes.Longest);
    }

    // Starts a reconnect that is due. It runs only from Poll, so the attempt waits for the first
    // Poll after its time.
    void Tick() {
        if (Running && !Socket && ReconnectAtMs >= 0 && emscripten_get_now() >= ReconnectAtMs) {
            // Cleared before Connect, or a failure inside it would be taken for a repeated loss
            // and ignored.
            ReconnectAtMs = -1;
            Connect();
        }
    }
};

WebSocketClient::WebSocketClient(std::string url, Retry retry)
    : m_Impl(std::make_unique<Impl>(std::move(url), retry)) {}

WebSocketClient::WebSocketClient(std::string url) : WebSocketClient(std::move(url), Retry{}) {}

WebSocketClient::~WebSocketClient() = default;

void WebSocketClient::SetGreeting(std::string text) { m_Impl->Greeting = std::move(text); }

void WebSocketClient::Start() {
    if (m_Impl->Running) return;
    m_Impl->Running = true;
    // Clears any old schedule, so Tick does not start a second attempt and Lost accepts a failure
    // of this one.
    m_Impl->ReconnectAtMs = -1;
    m_Impl->Connect();
}

void WebSocketClient::Stop() {
    // Read before Close clears it; a socket still connecting is closed without an event.
    const bool wasOpen = m_Impl->Open;
    m_Impl->Running = false;
    m_Impl->ReconnectAtMs = -1;
    m_Impl->Close();
    if (wasOpen) m_Impl->Emit(Event::Kind::Closed, "stopped");
}

void WebSocketClient::Drop() {
    // Also ends a socket that is still connecting. During a reconnect pause there is none, and the
    // schedule stays as it is.
    if (m_Impl->Socket) m_Impl->Lost("dropped");
}

bool WebSocketClient::Send(std::string text) {
    if (!m_Impl->Open) return false;
    // Nothing is queued here: the frame goes straight to the browser, and true means only that the
    // browser took it.
    return emscripten_websocket_send_utf8_text(m_Impl->Socket, text.c_str()) == EMSCRIPTEN_RESULT_SUCCESS;
}

bool WebSocketClient::IsOpen() const { return m_Impl->Open; }
const std::string& WebSocketClient::Url() const { return m_Impl->Url; }

std::vector<WebSocketClient::Event> WebSocketClient::Poll() {
    // Tick comes first, so the Closed event of an attempt that fails at once is returned by this
    // same call.
    m_Impl->Tick();
    return std::exchange(m_Impl->Events, {});
}

// The browser cannot block its only thread: a wait is a poll.
std::vector<WebSocketClient::Event> WebSocketClient::Wait(std::chrono::milliseconds) { return Poll(); }

}  // namespace Kestrune::Platform
