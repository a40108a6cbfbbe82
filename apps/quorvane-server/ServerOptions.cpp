/*
 * Turns the command line into a filled ServerOptions, and holds the help text and the helpers that
 * choose a data directory and mask passwords for printing. ParseServerOptions sets defaults first,
 * then takes the environment, then walks the arguments once from left to right, so a later --db
 * replaces an earlier one, while --verifier, --avatar-host and --trusted-proxy add up. Numbers
 * pass through ParseInt, which checks the range before it stores a value. The first bad argument
 * ends the walk with an error text, and whatever was set before it stays in the struct, so the
 * caller must check the returned text before using the options.
 */
#include "apps/quorvane-server/ServerOptions.h"

#include <cerrno>
#include <cstdlib>

namespace qv {

// The text is one fixed string, so a new option, default or limit in the parser has to be written
// here by hand as well.
const char* ServerUsage() {
    return R"(usage: quorvane-server [options]
  --listen HOST:PORT   score server address (default 127.0.0.1:8470; port 0 picks one;
                       "none" serves rooms only)
  --rooms HOST:PORT    room server address, UDP (default 127.0.0.1:8471; "none": no rooms)
  --rooms-advertise HOST:PORT
                       the address other room processes send clients to (default: --rooms)
  --presence URL       redis://HOST:PORT: share one lobby with other room processes
  --rooms-relays N     room relay threads (default: one per two cores, at most 4); relay k
                       also listens on the rooms port + 1 + k when N > 1
  --rooms-max-clients N
                       room clients one process holds (default 4000)
  --rooms-per-address P,C
                       room peers one IP may hold and connects it may open a second
                       (default 32,16; P is capped at a sixteenth of the clients)
  --data-dir DIR       where the database file lives (default: XDG data dir)
  --db URL             sqlite:PATH, a file path, or postgresql://USER@HOST:PORT/DB
                       (default: DIR/scores.db, or $QV_DB_URL when set; keep
                       PostgreSQL passwords in PGPASSWORD or ~/.pgpass)
  --daily FILE         mission and challenge catalogue (default: assets/online/daily.json)
  --store-url URL      where Others/ChangeLink.php?index=0 sends the browser
  --threads N          request threads; each post waits for its commit on one (default 64)
  --trust-clients      list score posts as they come (a game's own local server); without it
                       a best score is listed only once the server has verified its replay
  --verifier PATH      a quorvane binary that verifies the replays of its game version
                       (repeatable, one per supported version; default: the quorvane beside
                       this program)
  --verifier-workers N verifiers run at once (default: one per core but one)
  --avatar-host HOST   a host whose pictures may be avatars, e.g. the social link's graph
                       (repeatable; the server's own address always counts)
  --trusted-proxy ADDR a reverse proxy whose X-Real-IP header names the client (repeatable)
  --rooms-http HOST:PORT
                       room server metrics (/metrics) and health (/healthz) over HTTP
  --max-connections N  open connections in all (default 20000; 1000 per client address)
  --address-limits P,N posts per client address per 120 s and new players per address per
                       day (default 600,1000; 0 turns one off, as load tests from one host need)
  --list-cache-ms N    how long a list answer may be reused until the next post (default 1000)
  --fill N             add N made-up players to the database and exit (load tests)
  --help               show this text
)";
}

// Tries XDG_DATA_HOME, then HOME, then falls back to a directory relative to where the process was
// started. With HOME=/home/qv and no XDG_DATA_HOME the result is
// /home/qv/.local/share/quorvane-server. Nothing is created here.
std::string DefaultServerDataDir() {
    // A variable that is set but empty counts as unset; otherwise the path would begin at the file
    // system's root.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        return std::string(x) + "/quorvane-server";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/.local/share/quorvane-server";
    return ".quorvane-server";
}

// Works on a copy, so the address used to open the database keeps its password. Two places are
// masked: the user part before the host, and a password= parameter.
std::string RedactedDatabase(const std::string& url) {
    std::string out = url;
    size_t scheme = out.find("://");
    if (scheme != std::string::npos) {
        size_t at = out.find('@', scheme + 3), colon = out.find(':', scheme + 3);
        if (at != std::string::npos && colon != std::string::npos && colon < at)
            out = out.substr(0, colon + 1) + "***" + out.substr(at);
    }
    // The 9 below is the length of "password=". The value runs to the next & or to the end, so
    // ?password=pw&x=1 becomes ?password=***&x=1 and later parameters survive.
    if (size_t p = out.find("password="); p != std::string::npos) {
        size_t end = out.find('&', p);
        out = out.substr(0, p + 9) + "***" + (end == std::string::npos ? "" : out.substr(end));
    }
    return out;
}

// Accepts a whole decimal string within lo to hi, both included. On failure out keeps its old
// value, which lets --fill pass its option field directly.
static bool ParseInt(const std::string& s, int64_t lo, int64_t hi, int64_t& out) {
    if (s.empty() || s[0] == '+' || s[0] == '-') return false;
    char* end = nullptr;
    // strtoll reports overflow only through errno and does not clear it on success, so a value
    // left from an earlier call would make a good number fail.
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // The test on *end refuses trailing characters: "80x" stops at the x and fails instead of
    // being read as 80.
    if (errno != 0 || !end || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Returns an empty string on success, else one line for the user. It only reads arguments and
// environment: no file is opened and no host is looked up, so a well-formed but useless address
// passes here and fails later, when a server starts.
std::string ParseServerOptions(const std::vector<std::string>& args, ServerOptions& o) {
    o.score.dataDir = DefaultServerDataDir();
    o.score.trustClients = false;  // a deployment lists only verified runs
    // Read before the arguments, so --db overrides the environment. When neither gives an address,
    // db is left as it was and DatabaseOf in main.cpp falls back to a file in the data directory.
    if (const char* db = std::getenv("QV_DB_URL"); db && *db) o.score.db = db;
    for (size_t i = 0; i < args.size(); ++i) {
        // This reference stays on the option's own name even after value() has moved i to the next
        // argument, so the error texts below can still use it.
        const std::string& a = args[i];
        // Takes the next argument as the option's value and steps i past it, so the loop does not
        // read it again as an option. At the end of the list it returns false and leaves v empty.
        // A following option is not recognised as such: in "--db --help" the database address
        // becomes "--help".
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        // Parsing goes on after --help, so a bad argument behind it still yields an error, and
        // main reports that before it looks at help.
        if (a == "--help" || a == "-h") {
            // "none" has no colon and would fail the HOST:PORT check, so this case and the one for
            // --rooms must stand before the general branches. A --listen with no value fails the
            // bounds test here and gets its error from the later branch.
            o.help = true;
        } else if (a == "--listen" && i + 1 < args.size() && args[i + 1] == "none") {
            ++i;
            o.scoreEnabled = false;
        } else if (a == "--rooms" && i + 1 < args.size() && args[i + 1] == "none") {
            ++i;
            o.roomsEnabled = false;
        } else if (a == "--rooms" || a == "--rooms-advertise") {
            size_t colon = 0;
            int64_t port = 0;
            // The last colon splits host from port, so an IPv6 address such as [::1]:8471 keeps
            // its inner colons in the host part. A colon at position 0 would mean an empty host
            // and is refused.
            if (!value(v) || (colon = v.rfind(':')) == std::string::npos || colon == 0 ||
                !ParseInt(v.substr(colon + 1), a == "--rooms" ? 0 : 1, 65535, port))
                return a + " needs HOST:PORT with a port from " + (a == "--rooms" ? "0" : "1") +
                       " to 65535";
            if (a == "--rooms-advertise") {
                // The advertised address is kept as one string, port included, while the listening
                // address is stored in two parts.
                o.rooms.advertise = v;
            } else {
                o.rooms.host = v.substr(0, colon);
                o.rooms.port = static_cast<int>(port);
            }
        } else if (a == "--rooms-relays") {
            int64_t n = 0;
            if (!value(v) || !ParseInt(v, 1, 64, n))
                return "--rooms-relays needs a number from 1 to 64";
            // Here and in the branches below, the upper limit given to ParseInt fits in an int, so
            // the narrowing cast loses nothing. A raised limit must keep to that.
            o.rooms.relayThreads = static_cast<int>(n);
        } else if (a == "--rooms-max-clients") {
            int64_t n = 0;
            if (!value(v) || !ParseInt(v, 1, 60000, n))
                return "--rooms-max-clients needs a number from 1 to 60000";
            o.rooms.maxClients = static_cast<int>(n);
        } else if (a == "--rooms-per-address") {
            // "32,16" splits at the first comma into 32 peers and 16 connections a second. A
            // second comma would land in the last number and make ParseInt refuse it. Both numbers
            // are parsed before either is stored.
            size_t comma = std::string::npos;
            int64_t peers = 0, rate = 0;
            if (!value(v) || (comma = v.find(',')) == std::string::npos ||
                !ParseInt(v.substr(0, comma), 1, 60000, peers) ||
                !ParseInt(v.substr(comma + 1), 1, 60000, rate))
                return "--rooms-per-address needs PEERS,CONNECTS_PER_SECOND, not \"" + v + "\"";
            o.rooms.peersPerAddress = static_cast<int>(peers);
            o.rooms.connectsPerAddressPerSecond = static_cast<int>(rate);
        } else if (a == "--presence") {
            if (!value(v) || !v.starts_with("redis://"))
                return "--presence needs redis://HOST:PORT";
            o.rooms.presence = v;
        } else if (a == "--listen") {
            if (!value(v)) return "--listen needs HOST:PORT";
            size_t colon = v.rfind(':');
            int64_t port = 0;
            if (colon == std::string::npos || colon == 0 ||
                !ParseInt(v.substr(colon + 1), 0, 65535, port))
                return "--listen needs HOST:PORT with a port from 0 to 65535, not \"" + v + "\"";
            o.score.host = v.substr(0, colon);
            o.score.port = static_cast<int>(port);
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return "--data-dir needs a directory";
            o.score.dataDir = v;
        } else if (a == "--db") {
            if (!value(v) || v.empty()) return "--db needs a database address";
            o.score.db = v;
        } else if (a == "--daily") {
            if (!value(v) || v.empty()) return "--daily needs a file";
            o.score.dailyFile = v;
        } else if (a == "--store-url") {
            if (!value(v) || !(v.starts_with("http://") || v.starts_with("https://")))
                return "--store-url needs an http:// or https:// address";
            o.score.storeUrl = v;
        } else if (a == "--threads") {
            int64_t n = 0;
            if (!value(v) || !ParseInt(v, 4, 4096, n))
                return "--threads needs a number from 4 to 4096";
            o.score.threads = static_cast<int>(n);
        } else if (a == "--avatar-host") {
            if (!value(v) || v.empty() || v.find_first_of("/@ ") != std::string::npos)
                return "--avatar-host needs a host name or HOST:PORT";
            o.score.avatarHosts.push_back(v);
        } else if (a == "--trusted-proxy") {
            if (!value(v) || v.empty() || v.find_first_of("/ ") != std::string::npos)
                return "--trusted-proxy needs an IP address";
            o.score.trustedProxies.push_back(v);
        } else if (a == "--rooms-http") {
            size_t colon = 0;
            int64_t port = 0;
            if (!value(v) || (colon = v.rfind(':')) == std::string::npos || colon == 0 ||
                !ParseInt(v.substr(colon + 1), 0, 65535, port))
                return "--rooms-http needs HOST:PORT with a port from 0 to 65535";
            o.roomsHttpHost = v.substr(0, colon);
            o.roomsHttpPort = static_cast<int>(port);
        } else if (a == "--max-connections") {
            int64_t n = 0;
            if (!value(v) || !ParseInt(v, 16, 1'000'000, n))
                return "--max-connections needs a number from 16 to 1000000";
            o.score.connectionsMax = static_cast<int>(n);
        } else if (a == "--address-limits") {
            int64_t posts = 0, fresh = 0;
            // A missing value is folded into the missing comma case, so one test below covers
            // both. Unlike --rooms-per-address, 0 is allowed here, because it turns a limit off.
            size_t comma = value(v) ? v.find(',') : std::string::npos;
            if (comma == std::string::npos || !ParseInt(v.substr(0, comma), 0, 1'000'000, posts) ||
                !ParseInt(v.substr(comma + 1), 0, 100'000'000, fresh))
                return "--address-limits needs two numbers, POSTS,NEW";
            o.score.postsPerAddressWindow = static_cast<int>(posts);
            o.score.newPlayersPerAddressDay = static_cast<int>(fresh);
        } else if (a == "--list-cache-ms") {
            int64_t n = 0;
            if (!value(v) || !ParseInt(v, 0, 60000, n))
                return "--list-cache-ms needs a number from 0 to 60000";
            o.score.listCacheTime = std::chrono::milliseconds(n);
        } else if (a == "--trust-clients") {
            o.score.trustClients = true;
        } else if (a == "--verifier") {
            if (!value(v) || v.empty()) return "--verifier needs the path of a quorvane binary";
            o.verifierBinaries.push_back(v);
        } else if (a == "--verifier-workers") {
            int64_t n = 0;
            if (!value(v) || !ParseInt(v, 1, 1024, n)) return "--verifier-workers needs 1 to 1024";
            o.score.verifierWorkers = static_cast<int>(n);
        } else if (a == "--fill") {
            // Zero is a valid count and differs from the default of -1: "--fill 0" still makes
            // main open the database, print its player count and exit.
            if (!value(v) || !ParseInt(v, 0, 100'000'000, o.fill))
                return "--fill needs a number of players";
        } else {
            return "unknown option \"" + a + "\" (see --help)";
        }
    }
    // Checked after the loop because the two "none" options may come in either order with others
    // between them.
    if (!o.scoreEnabled && !o.roomsEnabled)
        return "--listen none and --rooms none leave nothing to serve";
    return {};
}

}  // namespace qv
