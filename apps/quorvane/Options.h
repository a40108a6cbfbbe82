#pragma once
// The game's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv {

struct Options {
    bool headless = false;
    bool paced = false;   // headless frames kept to the wall clock
    std::string dataDir;  // empty: the user's XDG data directory
    std::optional<double> seconds;
    std::optional<uint64_t> seed;
    bool bot = false;
    bool recordRun = false;
    bool summary = false;
    std::string screenshot;
    int width = 540, height = 900;
    std::string lang;
    std::string server;
    std::string geocoder;  // reverse-geocoding base address; empty: no position lookup
    std::string rooms;
    std::string scene;
    std::string ghost;     // a ghost (or replay) file to race straight after loading
    std::string ghostOut;  // with --verify: where the verified run is written as a ghost
    bool checkContent = false;
    bool race = false;    // straight to the race search after loading
    bool hidden = false;  // a window that is never shown, without sound
    int msaa = -1;        // samples per pixel of the window; -1: chosen from the driver
    bool help = false;
    bool version = false;
    std::string verify;   // a replay to run again headless, judged on one JSON line
    std::string replay;   // a replay to watch in a window
    int replaySpeed = 1;  // 1 to 8 times
    std::string trace;    // with --verify: the hero's place every frame, one line each
};

// Returns an error text for a bad command line, empty on success.
std::string ParseOptions(const std::vector<std::string>& args, Options& out);
const char* Usage();
// Parses the command line into `out`. Returns the exit code when the program should stop at
// once (2 after a bad option and the usage, 0 after --help), otherwise -1.
int ParseCommandLine(int argc, char** argv, Options& out);
// "auto" (-1) or a sample count the window can ask for.
bool ParseSamples(const std::string& s, int& out);
std::string DefaultDataDir();

}  // namespace qv
