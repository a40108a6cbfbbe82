#pragma once
// Sequences: C++20 coroutines for the waiting steps of a component.
//   Sequence Blink() { while (true) { co_await WaitSeconds(0.5f); Toggle(); } }
//   StartSequence(Blink());
// A sequence belongs to a component and stops when that component's object is
// deactivated or destroyed. One sequence may co_await another.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace qv {

struct SequenceWait {
    enum Kind { None, Frame, Seconds, Realtime, Until } kind = None;
    double until = 0;
    long frame = 0;
    std::function<bool()> predicate;
};

class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        promise_type* root = this;
        Handle current;           // innermost running coroutine (root only)
        std::coroutine_handle<> parent;
        SequenceWait wait;        // what the root waits for
        bool finished = false;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                promise_type& p = h.promise();
                p.finished = true;
                if (p.parent) {
                    p.root->current = Handle::from_address(p.parent.address());
                    return p.parent;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    ~Sequence() {
        if (h_) h_.destroy();
    }
    bool valid() const { return static_cast<bool>(h_); }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a nested sequence runs it to completion inside the caller.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle caller) noexcept {
        promise_type& p = h_.promise();
        p.parent = caller;
        p.root = caller.promise().root;
        p.root->current = h_;
        return h_;
    }
    void await_resume() const noexcept {}

private:
    Handle h_;
};

// Awaitables. Time waits run on scaled game time, like delayed calls.
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitSecondsRealtime {
    float seconds;
    explicit WaitSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace qv
