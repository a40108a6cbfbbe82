#pragma once
// CPU time per frame, for the --summary line.
#include <algorithm>
#include <ctime>
#include <vector>

namespace qv {

class FrameStats {
public:
    static double ThreadCpuMs() {
        timespec ts{};
#ifdef __EMSCRIPTEN__
        // A page's threads have no CPU clock; the game's thread runs alone on its worker.
        clock_gettime(CLOCK_MONOTONIC, &ts);
#else
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
#endif
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    }
    void Add(double ms) { samples_.push_back(static_cast<float>(ms)); }
    size_t count() const { return samples_.size(); }
    double Mean() const {
        if (samples_.empty()) return 0;
        double s = 0;
        for (float v : samples_) s += v;
        return s / samples_.size();
    }
    double Percentile(double p) const {
        if (samples_.empty()) return 0;
        std::vector<float> v = samples_;
        size_t k = std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5));
        std::nth_element(v.begin(), v.begin() + k, v.end());
        return v[k];
    }

private:
    std::vector<float> samples_;
};

}  // namespace qv
