#pragma once
// The hero's place, score and coins on each frame of a run, one line a frame: what a
// ghost follows, and where two runs that should agree part ways.
#include <cstdint>
#include <cstdio>
#include <string>

namespace qv {

class RunTrace {
public:
    RunTrace() = default;
    RunTrace(const RunTrace&) = delete;
    ~RunTrace();
    bool Open(const std::string& path);
    bool open() const { return file_ != nullptr; }
    // The state as it stands before `frame` runs.
    void Frame(uint32_t frame);

private:
    std::FILE* file_ = nullptr;
};

}  // namespace qv
