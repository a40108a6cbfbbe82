// The page's room transport: one binary WebSocket message per room packet. The socket
// lives on the browser's main thread, whose callbacks queue what arrives for Pump.
#include <emscripten/threading.h>
#include <emscripten/websocket.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "engine/net/RoomLink.h"
#include "server/protocol/RoomProtocol.h"

namespace qv::net {

namespace rp = qv::rooms;

namespace {

// Two sides meet here: the static callbacks run on the browser's main thread and go through Push,
// while the owner calls the public methods. Everything they share is under queueMutex_. Connecting
// shows up as a Connected event, then packets, then at most one Closed event, all read in that
// order through Pump.
class WebSocketLink : public RoomLink {
public:
    ~WebSocketLink() override { Close(); }

    // The browser picks the local address itself.
    std::string Open(const std::string& host, int port, int, const std::string&) override {
        // Reopening drops the old socket and its unread events first.
        Close();
        // These characters would change how the address below is parsed: with "a/b" the rest of
        // the host, and the port, would land in the path. The return value is the error text; an
        // empty string means the socket was created, not that it is connected yet.
        if (host.empty() || host.find_first_of("/?#@ ") != std::string::npos || port <= 0 ||
            port > 65535)
            return "cannot resolve \"" + host + "\"";
        if (!emscripten_websocket_is_supported()) return "this browser has no WebSocket";
        // An address with a colon is IPv6 and goes in brackets.
        std::string name = host.find(':') != std::string::npos ? "[" + host + "]" : host;
        std::string url = "ws://" + name + ":" + std::to_string(port) + "/";
        EmscriptenWebSocketCreateAttributes attr;
        emscripten_websocket_init_create_attributes(&attr);
        attr.url = url.c_str();
        attr.protocols = nullptr;
        attr.createOnMainThread = EM_TRUE;
        EMSCRIPTEN_WEBSOCKET_T s = emscripten_websocket_new(&attr);
        if (s <= 0) return "cannot open a WebSocket to " + url;
        {
            std::lock_guard lock(queueMutex_);
            queue_.clear();
            // Stored before the callbacks are registered, because Push drops events whose socket
            // is not the current one.
            socket_ = s;
            connected_ = false;
            closed_ = false;
        }
        pthread_t target = EM_CALLBACK_THREAD_CONTEXT_MAIN_BROWSER_THREAD;
        emscripten_websocket_set_onopen_callback_on_thread(s, this, &OnOpen, target);
        emscripten_websocket_set_onmessage_callback_on_thread(s, this, &OnMessage, target);
        emscripten_websocket_set_onerror_callback_on_thread(s, this, &OnError, target);
        emscripten_websocket_set_onclose_callback_on_thread(s, this, &OnClose, target);
        return {};
    }

    void Close() override {
        EMSCRIPTEN_WEBSOCKET_T s;
        {
            std::lock_guard lock(queueMutex_);
            s = socket_;
            // Zeroed under the lock before the socket is closed, so whatever the old one still
            // reports no longer matches in Push. A second Close finds 0 and does nothing more.
            socket_ = 0;
            connected_ = false;
            queue_.clear();
        }
        if (s > 0) {
            // 1000 is the WebSocket code for a normal closure. Both calls run without the lock,
            // which the callbacks need.
            emscripten_websocket_close(s, 1000, "");
            emscripten_websocket_delete(s);
        }
    }

    void Pump(int timeoutMs, std::vector<LinkEvent>& out) override {
        std::unique_lock lock(queueMutex_);
        // With a timeout of 0 or less it takes what is there and returns. Otherwise wait_for
        // releases the mutex while it sleeps so Push can add events, and the predicate ignores
        // spurious wake-ups. It must not wait on the browser's main thread, where the callbacks
        // have to run.
        if (queue_.empty() && timeoutMs > 0)
            arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return !queue_.empty(); });
        for (LinkEvent& e : queue_) out.push_back(std::move(e));
        queue_.clear();
    }

    bool Send(const std::string& packet, bool) override {
        EMSCRIPTEN_WEBSOCKET_T s;
        {
            std::lock_guard lock(queueMutex_);
            // False before the Connected event, after a Closed one and for packets over the limit;
            // nothing is kept for a later try. The unnamed flag is ignored, since a WebSocket
            // delivers its messages in order anyway.
            if (!connected_ || packet.size() > rp::kMaxPacketBytes) return false;
            s = socket_;
        }
        std::string copy = packet;  // the call may read it after it returns
        return emscripten_websocket_send_binary(
                   s, copy.data(), static_cast<uint32_t>(copy.size())) == EMSCRIPTEN_RESULT_SUCCESS;
    }

    bool open() const override {
        std::lock_guard lock(queueMutex_);
        // True from a successful Open until Close, so also while the handshake is running and
        // after the far end has closed. Whether packets can go out is decided by connected_.
        return socket_ > 0;
    }

    int roundTripMs() const override { return 0; }  // the browser does not tell
    int socketHandle() const override { return -1; }

    // Like the waiting part of Pump, but it leaves the events in the queue.
    void Wait(int timeoutMs) override {
        std::unique_lock lock(queueMutex_);
        arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                          [&] { return !queue_.empty(); });
    }

private:
    // On the browser's main thread. An error and the close after it end the link once.
    void Push(EMSCRIPTEN_WEBSOCKET_T s, LinkEvent e) {
        std::lock_guard lock(queueMutex_);
        if (s != socket_ || closed_) return;  // an old socket's last words
        if (e.type == LinkEvent::Connected) connected_ = true;
        if (e.type == LinkEvent::Closed) {
            connected_ = false;
            closed_ = true;
        }
        queue_.push_back(std::move(e));
        arrived_.notify_all();
    }
    static EM_BOOL OnOpen(int, const EmscriptenWebSocketOpenEvent* e, void* self) {
        static_cast<WebSocketLink*>(self)->Push(e->socket, {LinkEvent::Connected, {}});
        return EM_TRUE;
    }
    static EM_BOOL OnMessage(int, const EmscriptenWebSocketMessageEvent* e, void* self) {
        // An oversized message is dropped without an event and the link stays up.
        if (e->numBytes > rp::kMaxPacketBytes) return EM_TRUE;  // the same limit as ENet's
        static_cast<WebSocketLink*>(self)->Push(
            e->socket,
            {LinkEvent::Packet, std::string(reinterpret_cast<const char*>(e->data), e->numBytes)});
        return EM_TRUE;
    }
    static EM_BOOL OnError(int, const EmscriptenWebSocketErrorEvent* e, void* self) {
        static_cast<WebSocketLink*>(self)->Push(e->socket, {LinkEvent::Closed, {}});
        return EM_TRUE;
    }
    static EM_BOOL OnClose(int, const EmscriptenWebSocketCloseEvent* e, void* self) {
        static_cast<WebSocketLink*>(self)->Push(e->socket, {LinkEvent::Closed, {}});
        return EM_TRUE;
    }

    mutable std::mutex queueMutex_;
    std::condition_variable arrived_;
    std::vector<LinkEvent> queue_;       // guarded
    EMSCRIPTEN_WEBSOCKET_T socket_ = 0;  // guarded
    bool connected_ = false;             // guarded
    bool closed_ = false;                // guarded
};

}  // namespace

std::unique_ptr<RoomLink> MakeRoomLink() {
    return std::make_unique<WebSocketLink>();
}

}  // namespace qv::net
