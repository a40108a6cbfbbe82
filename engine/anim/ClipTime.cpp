/*
 * Maps a running playhead to a time inside a clip, lists the events crossed between two playhead
 * positions, and delivers an event by name to an object's components. In cyclic modes the playhead
 * runs on across cycles: cycle k starts at k times the length, and odd PingPong cycles play
 * backwards. Event times are reported on that same scale, so they can exceed the clip's length.
 */
#include "engine/anim/ClipTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "engine/core/GameObject.h"

namespace qv {

static bool Cyclic(WrapMode w) {
    return w == WrapMode::Loop || w == WrapMode::PingPong;
}

float ClipTimeAt(WrapMode wrap, double playhead, float length) {
    if (length <= 0) return 0;
    double len = length;
    if (wrap == WrapMode::Loop) {
        // fmod keeps the playhead's sign, so a negative result is shifted up: with length 2, -0.5
        // becomes 1.5. A playhead of exactly 2 gives 0.
        double m = std::fmod(playhead, len);
        return static_cast<float>(m < 0 ? m + len : m);
    }
    if (wrap == WrapMode::PingPong) {
        // One period is there and back: with length 2, playhead 3 lies in the second half of the
        // period of 4 and mirrors to 4 - 3 = 1.
        double m = std::fmod(playhead, 2 * len);
        if (m < 0) m += 2 * len;
        return static_cast<float>(m <= len ? m : 2 * len - m);
    }
    return static_cast<float>(std::clamp(playhead, 0.0, len));
}

void CollectEvents(const AnimationClip& clip, WrapMode wrap, double from, double to,
                   bool includeFrom, std::vector<EventPass>& out, size_t cap) {
    out.clear();
    const std::vector<AnimationEvent>& events = clip.events();
    if (events.empty() || cap == 0) return;
    const double len = clip.length();
    const bool forward = to >= from;
    // The start is left out unless includeFrom is set and the end is included, so back-to-back
    // ranges do not report an event on their shared boundary twice.
    auto passed = [&](double t) {
        if (forward) return (t > from || (includeFrom && t == from)) && t <= to;
        return (t < from || (includeFrom && t == from)) && t >= to;
    };
    if (len <= 0) {
        // Without a length no time can pass inside the clip, so its events at 0 are reported only
        // when the start itself counts.
        if (includeFrom)
            for (const AnimationEvent& e : events)
                if (e.time <= 0) out.push_back({from, &e});
    } else if (!Cyclic(wrap)) {
        for (const AnimationEvent& e : events)
            if (e.time <= len && passed(e.time)) out.push_back({e.time, &e});
    } else {
        double lo = std::min(from, to), hi = std::max(from, to);
        long long k0 = static_cast<long long>(std::floor(lo / len));
        long long k1 = static_cast<long long>(std::floor(hi / len));
        // A pathological jump (tiny clip, huge frame) keeps only the passes nearest the start.
        long long maxCycles = static_cast<long long>(cap);
        // With cap 4, k0 = 0 and k1 = 1000, going forward sets k1 to 4. That is five cycles, one
        // more than cap, as the first may be only partly covered.
        if (k1 - k0 > maxCycles) {
            if (forward)
                k1 = k0 + maxCycles;
            else
                k0 = k1 - maxCycles;
        }
        for (long long k = k0; k <= k1; ++k) {
            bool mirrored = wrap == WrapMode::PingPong && (k % 2 != 0);
            for (const AnimationEvent& e : events) {
                if (e.time > len) continue;
                // With length 2 and an event at 0.5, cycle 1 puts it at 2.5 when looping but at 2
                // + 1.5 = 3.5 in PingPong.
                double t = static_cast<double>(k) * len + (mirrored ? len - e.time : e.time);
                if (passed(t)) out.push_back({t, &e});
            }
        }
    }
    if (forward)
        std::stable_sort(out.begin(), out.end(),
                         [](const EventPass& a, const EventPass& b) { return a.time < b.time; });
    else
        std::stable_sort(out.begin(), out.end(),
                         [](const EventPass& a, const EventPass& b) { return a.time > b.time; });
    // Cut only after sorting, so the passes dropped are the ones farthest from the start of the
    // move.
    if (out.size() > cap) out.resize(cap);
}

void SendAnimationEvent(GameObject& target, const std::string& function, const MethodArg& arg) {
    bool received = false;
    for (const auto& c : target.components())
        if (c->Methods().Find(function)) received = true;
    if (!received) {
        // The set is shared by all targets, so a missing function is reported once per name, for
        // the first object that lacks it.
        static std::unordered_set<std::string> reported;
        if (reported.insert(function).second)
            std::fprintf(stderr, "animation event \"%s\" on \"%s\" has no receiver\n",
                         function.c_str(), target.name().c_str());
        return;
    }
    target.SendMessage(function, arg);
}

}  // namespace qv
