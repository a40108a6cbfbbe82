/*
 * Turns the program's arguments into an Options and decides whether the process should go on.
 * ParseCommandLine drops the program name and passes the rest to ParseOptions, which walks them
 * once from left to right, storing each value as soon as it has passed its check. The first bad
 * argument ends the walk with an error text, so the Options may then be half filled. A repeated
 * option simply overwrites the earlier value. Rules that tie two options together are checked
 * after the walk.
 */
#include "apps/quorvane/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qv {

// One string literal, so the pointer stays valid for the whole run and is not to be freed.
// ParseCommandLine prints it to stderr after an error and to stdout for --help.
const char* Usage() {
    return "usage: quorvane [options]\n"
           "  --headless            no window or audio device; fixed 1/60 s frames, as fast as "
           "possible\n"
           "  --paced               with --headless: each frame waits for its 1/60 s of the wall "
           "clock\n"
           "                        (two racing processes then meet at a player's pace)\n"
           "  --data-dir DIR        where preferences and the device id live (default: XDG data "
           "dir)\n"
           "  --seconds N           quit after N seconds of game time, saving as a normal quit "
           "does\n"
           "  --seed N              seed the random numbers\n"
           "  --bot                 let the autoplayer play\n"
           "  --record-run          record the first run and share it back on the menu (window "
           "mode)\n"
           "  --summary             print one JSON line of figures on exit\n"
           "  --screenshot FILE     write the last frame as PNG at exit (window mode)\n"
           "  --size WxH            window size (default 540x900)\n"
           "  --lang LANGUAGE       the device language, e.g. \"Russian\" or \"Chinese "
           "Simplified\"\n"
           "  --server URL          score server base address (default: an in-process server)\n"
           "  --rooms HOST:PORT     room server address (default: an in-process room server)\n"
           "  --race                go straight to the race search after loading\n"
           "  --hidden              render in a window that is never shown, without sound\n"
           "  --msaa N|auto         window multisampling: 0, 2, 4 or 8 samples; auto (default, or\n"
           "                        QV_MSAA) uses 4 on a GPU and none on a software rasterizer\n"
           "  --geocoder URL        reverse-geocoding base address for \"Use my location\"\n"
           "                        (its access key, if any, from QV_GEOCODER_KEY)\n"
           "  --ghost FILE          race the run in FILE (a ghost or a replay) straight after "
           "loading\n"
           "  --ghost-out FILE      with --verify: write the verified run as a ghost\n"
           "  --scene NAME          start in the named scene\n"
           "  --check-content       check the shipped content files and exit\n"
           "  --verify FILE         run a replay again headless and print one JSON line of its\n"
           "                        verdict; exit 0 when its claims hold, 1 when they do not\n"
           "  --trace FILE          with --verify: write the hero's place on every frame of the "
           "run\n"
           "  --replay FILE         watch a replay in a window\n"
           "  --speed N             with --replay: play at N times speed, 1 to 8 (keys 1-8 change "
           "it)\n"
           "  --version             print the game version and content hash\n"
           "  --help                show this text\n";
}

// A variable that is set but empty counts as unset. With XDG_DATA_HOME unset and HOME=/home/u the
// result is /home/u/.local/share/quorvane; with neither, a directory relative to the current one.
// Nothing is created here.
std::string DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/quorvane";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/.local/share/quorvane";
    return ".quorvane";
}

// Accepts the text only if strtod consumes all of it: "1.5" passes, "1.5s" stops at the s and
// fails. "1e999" fails through errno, while "inf" and "nan" parse without an error and are stopped
// by isfinite. `out` is written even on failure, so use it only after true.
static bool ParseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

// A leading sign is refused first because strtoull would accept "-1" and wrap it to
// 18446744073709551615. Unlike ParseNumber, this leaves `out` untouched on failure.
static bool ParseUnsigned(const std::string& s, uint64_t& out) {
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would look like a failure.
    errno = 0;
    unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0') return false;
    out = v;
    return true;
}

// Splits at the last colon, so a host may contain colons itself: "[::1]:7000" gives port 7000. The
// host only has to be non-empty; the port must lie in 1 to 65535. main splits the address at the
// same colon.
static bool ValidHostPort(const std::string& s) {
    size_t colon = s.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    uint64_t port = 0;
    return ParseUnsigned(s.substr(colon + 1), port) && port > 0 && port < 65536;
}

// Also reads the QV_MSAA variable in main. `out` changes only on success, so a refused text leaves
// the caller's earlier setting in force.
bool ParseSamples(const std::string& s, int& out) {
    if (s == "auto") {
        out = -1;
        return true;
    }
    uint64_t n = 0;
    if (!ParseUnsigned(s, n) || (n != 0 && n != 2 && n != 4 && n != 8)) return false;
    out = static_cast<int>(n);
    return true;
}

std::string ParseOptions(const std::vector<std::string>& args, Options& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves i onto it, so the loop's own ++i
        // then steps past it. False when the option is the last argument. The value is not checked
        // for dashes: in "--lang --bot" the language becomes "--bot" and the bot stays off.
        auto value = [&](std::string& v) -> bool {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--paced") {
            o.paced = true;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--record-run") {
            o.recordRun = true;
        } else if (a == "--summary") {
            o.summary = true;
        } else if (a == "--race") {
            o.race = true;
        } else if (a == "--hidden") {
            o.hidden = true;
        } else if (a == "--check-content") {
            o.checkContent = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--verify") {
            if (!value(v) || v.empty()) return "--verify needs a replay file";
            o.verify = v;
        } else if (a == "--trace") {
            if (!value(v) || v.empty()) return "--trace needs a file name";
            o.trace = v;
        } else if (a == "--replay") {
            if (!value(v) || v.empty()) return "--replay needs a replay file";
            o.replay = v;
        } else if (a == "--speed") {
            uint64_t n;
            // The order of the tests matters: n has no initial value and is compared only once
            // ParseUnsigned has filled it. --seconds and --seed rely on the same short-circuit.
            if (!value(v) || !ParseUnsigned(v, n) || n < 1 || n > 8) return "--speed needs 1 to 8";
            o.replaySpeed = static_cast<int>(n);
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return "--data-dir needs a directory";
            o.dataDir = v;
        } else if (a == "--seconds") {
            double d;
            if (!value(v) || !ParseNumber(v, d) || d < 0)
                return "--seconds needs a number of seconds >= 0";
            o.seconds = d;
        } else if (a == "--seed") {
            uint64_t s;
            if (!value(v) || !ParseUnsigned(v, s)) return "--seed needs a whole number >= 0";
            o.seed = s;
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return "--screenshot needs a file name";
            o.screenshot = v;
        } else if (a == "--size") {
            size_t x;
            uint64_t w = 0, h = 0;
            // For "540x900" the first x is at 3, giving w = 540 and h = 900. "540x900x2" leaves
            // "900x2" for the height, which ParseUnsigned refuses. The upper limit is tested on
            // the 64-bit values, so the casts to int below cannot overflow.
            if (!value(v) || (x = v.find('x')) == std::string::npos ||
                !ParseUnsigned(v.substr(0, x), w) || !ParseUnsigned(v.substr(x + 1), h) || w < 64 ||
                h < 64 || w > 8192 || h > 8192)
                return "--size needs WIDTHxHEIGHT, each from 64 to 8192";
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--lang") {
            if (!value(v) || v.empty()) return "--lang needs a language name";
            o.lang = v;
        } else if (a == "--server") {
            // rfind with position 0 can match only at the start, which makes it a prefix test.
            // Passing it also proves v non-empty, which the back() below needs.
            if (!value(v) || (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0))
                return "--server needs an http:// or https:// address";
            if (v.back() != '/') v += '/';
            o.server = v;
        } else if (a == "--geocoder") {
            if (!value(v) || (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0))
                return "--geocoder needs an http:// or https:// address";
            if (v.back() != '/') v += '/';
            o.geocoder = v;
        } else if (a == "--rooms") {
            if (!value(v) || !ValidHostPort(v)) return "--rooms needs HOST:PORT";
            o.rooms = v;
        } else if (a == "--ghost-out") {
            if (!value(v) || v.empty()) return "--ghost-out needs a file name";
            o.ghostOut = v;
        } else if (a == "--ghost") {
            if (!value(v) || v.empty()) return "--ghost needs a file";
            o.ghost = v;
        } else if (a == "--msaa") {
            if (!value(v) || !ParseSamples(v, o.msaa)) return "--msaa needs 0, 2, 4, 8 or auto";
        } else if (a == "--scene") {
            if (!value(v) || v.empty()) return "--scene needs a scene name";
            o.scene = v;
        } else {
            return "unknown option: " + a;
        }
    }
    // Checked after the loop so that the order on the command line does not matter: "--trace t
    // --verify r" is as good as the reverse.
    if (!o.verify.empty() && !o.replay.empty()) return "--verify and --replay exclude each other";
    if (!o.trace.empty() && o.verify.empty()) return "--trace goes with --verify";
    if (!o.ghostOut.empty() && o.verify.empty()) return "--ghost-out goes with --verify";
    return {};
}

// Needs argc of at least 1, since the range starts at argv + 1. Errors come before help: "--help
// --nonsense" prints the error and returns 2, not 0.
int ParseCommandLine(int argc, char** argv, Options& out) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (std::string err = ParseOptions(args, out); !err.empty()) {
        std::fprintf(stderr, "quorvane: %s\n%s", err.c_str(), Usage());
        return 2;
    }
    if (out.help) {
        std::fputs(Usage(), stdout);
        return 0;
    }
    return -1;
}

}  // namespace qv
