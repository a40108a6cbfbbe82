#include "apps/quorvane/ReplayMode.h"

#include <stdlib.h>

#include <cinttypes>
#include <cstdlib>
#include <filesystem>

#include "game/replay/RunReplay.h"

namespace qv {

namespace {

std::string JsonText(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace

bool LoadReplayForThisBuild(const std::string& path, protocol::Replay& out, std::string& refusal) {
    if (!protocol::LoadReplayFile(path, out, refusal)) return false;
    if (out.gameVersion != RunReplay::gameVersion()) {
        refusal =
            "made by game version " + out.gameVersion + ", this is " + RunReplay::gameVersion();
        return false;
    }
    if (out.contentHash != RunReplay::contentHash()) {
        refusal = "made with other game content";
        return false;
    }
    return true;
}

std::string VerdictJson(const ReplayOutcome& o, double cpuMs) {
    char line[512];
    std::snprintf(
        line, sizeof line,
        "{\"score\":%" PRId64 ",\"coins\":%" PRId64 ",\"distance\":%" PRId64
        ",\"frames\":%u,\"verdict\":%s,\"first_differing_frame\":%s,\"cpu_ms\":%.1f}",
        o.score, o.coins, o.distance, o.frames, JsonText(o.verdict).c_str(),
        o.firstDifferingFrame < 0 ? "null" : std::to_string(o.firstDifferingFrame).c_str(), cpuMs);
    return line;
}

std::string RefusalJson(const std::string& reason) {
    return "{\"score\":null,\"coins\":null,\"distance\":null,\"frames\":0,\"verdict\":" +
           JsonText("refused: " + reason) + ",\"first_differing_frame\":null}";
}

ScratchDir::ScratchDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/quorvane-verify-XXXXXX";
    if (char* made = mkdtemp(templ.data())) path_ = made;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace qv
