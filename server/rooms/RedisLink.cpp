/*
 * Turns room claims, lease renewals and race searches into blocking hiredis calls on one
 * connection. Batches are pipelined: a method appends its commands, then reads one reply for each
 * in the same order, since a reply left unread would be taken for the answer to a later command.
 * Decisions that depend on who holds a name run as Lua scripts, which Redis executes without
 * interleaving other commands. A transport failure drops the context, and the commands then return
 * at once until Connect succeeds again.
 */
#include "server/rooms/RedisLink.h"

#include <hiredis.h>

#include <cstdlib>
#include <set>

namespace qv::rooms {

namespace {

constexpr char kRoomsKey[] = "qv:rooms";
constexpr char kAlivePrefix[] = "qv:alive:";

// A name held by another relay whose lease is live is never overwritten or released.
constexpr char kWriteScript[] = R"(
local cur = redis.call('HGET', KEYS[1], ARGV[1])
if cur then
  local holder = string.match(cur, '^[^\t]*')
  if holder ~= ARGV[3] and redis.call('EXISTS', ARGV[4] .. holder) == 1 then return 0 end
end
if ARGV[2] == '' then
  if cur then redis.call('HDEL', KEYS[1], ARGV[1]) end
else
  redis.call('HSET', KEYS[1], ARGV[1], ARGV[2])
end
return 1)";

// KEYS: the rooms hash, the seat list. ARGV: name, value, holder, alive prefix, seats.
// Seats of holders that are gone are dropped on the way.
constexpr char kMatchScript[] = R"(
while true do
  local seat = redis.call('LPOP', KEYS[2])
  if not seat then break end
  local tab = string.find(seat, '\t', 1, true)
  if tab and redis.call('EXISTS', ARGV[4] .. string.sub(seat, tab + 1)) == 1 then
    return seat
  end
end
local cur = redis.call('HGET', KEYS[1], ARGV[1])
if cur then
  local holder = string.match(cur, '^[^\t]*')
  if holder ~= ARGV[3] and redis.call('EXISTS', ARGV[4] .. holder) == 1 then return 0 end
end
redis.call('HSET', KEYS[1], ARGV[1], ARGV[2])
for i = 1, tonumber(ARGV[5]) do redis.call('RPUSH', KEYS[2], ARGV[1] .. '\t' .. ARGV[3]) end
return 1)";

// Each room size has its own list, so a search for 2 players can never pop a seat of a 4-player
// room. RedisMatch.cpp builds the same key; the two must stay equal.
std::string SeatsKey(int maxPlayers) {
    return "qv:seats:" + std::to_string(maxPlayers);
}

// Tests the lease again inside Redis, because the holder may have renewed it, or another relay
// taken the name, since Refresh listed the name as dead.
constexpr char kSweepScript[] = R"(
local cur = redis.call('HGET', KEYS[1], ARGV[1])
if cur and redis.call('EXISTS', ARGV[2] .. string.match(cur, '^[^\t]*')) == 0 then
  redis.call('HDEL', KEYS[1], ARGV[1])
end
return 1)";

// Owns one hiredis reply and frees it once, hence no copies. The bool is false both for a null
// reply (transport failure) and for an error reply from a working link; Match looks at r itself to
// tell them apart.
struct Reply {
    redisReply* r = nullptr;
    explicit Reply(void* p) : r(static_cast<redisReply*>(p)) {}
    ~Reply() {
        if (r) freeReplyObject(r);
    }
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    explicit operator bool() const { return r && r->type != REDIS_REPLY_ERROR; }
};

}  // namespace

RedisLink::RedisLink(std::string host, int port, int timeoutMs)
    : host_(std::move(host)), port_(port), timeoutMs_(timeoutMs) {}

RedisLink::~RedisLink() {
    if (ctx_) redisFree(ctx_);
}

bool RedisLink::ok() const {
    return ctx_ && !ctx_->err;
}

// Freeing the context also discards replies still due on it, so a batch that broke halfway cannot
// shift the answers of the next one.
void RedisLink::Lost() {
    if (ctx_) redisFree(ctx_);
    ctx_ = nullptr;
}

bool RedisLink::Connect(std::string& error) {
    Lost();
    // Splits milliseconds into seconds and microseconds: 1500 gives {1, 500000}. The same limit
    // serves for connecting and, through redisSetTimeout, for each later command.
    timeval tv{timeoutMs_ / 1000, (timeoutMs_ % 1000) * 1000};
    ctx_ = redisConnectWithTimeout(host_.c_str(), port_, tv);
    std::string where = host_ + ":" + std::to_string(port_);
    if (!ctx_ || ctx_->err) {
        // errstr lives inside the context, so the text is copied before Lost frees it.
        error = "cannot reach Redis at " + where + (ctx_ ? std::string(": ") + ctx_->errstr : "");
        Lost();
        return false;
    }
    redisSetTimeout(ctx_, tv);
    Reply ping(redisCommand(ctx_, "PING"));
    if (!ping) {
        error = "Redis at " + where + " does not answer PING";
        Lost();
        return false;
    }
    return true;
}

// results[i] belongs to writes[i]. An error reply counts as 0, like a refusal, and keeps the link;
// after a false return results may be shorter than writes. Values go as %b with a length, so an
// empty one still arrives as an argument and selects the script's release branch.
bool RedisLink::Write(const std::vector<RoomWrite>& writes, std::vector<int>& results) {
    results.clear();
    if (!ok()) return false;
    for (const RoomWrite& w : writes)
        redisAppendCommand(ctx_, "EVAL %s 1 %s %b %b %b %s", kWriteScript, kRoomsKey, w.name.data(),
                           w.name.size(), w.value.data(), w.value.size(), w.holder.data(),
                           w.holder.size(), kAlivePrefix);
    for (size_t i = 0; i < writes.size(); ++i) {
        void* raw = nullptr;
        if (redisGetReply(ctx_, &raw) != REDIS_OK) {
            Lost();
            return false;
        }
        Reply r(raw);
        results.push_back(r && r.r->type == REDIS_REPLY_INTEGER ? static_cast<int>(r.r->integer)
                                                                : 0);
    }
    return true;
}

// Two round trips: the lease renewals with the whole hash, then one EXISTS for each distinct
// foreign address, however many rooms it holds.
bool RedisLink::Refresh(const std::vector<std::string>& mine, int leaseMs,
                        std::vector<DirectoryRoom>& others, std::vector<std::string>& dead) {
    others.clear();
    dead.clear();
    if (!ok()) return false;
    for (const std::string& a : mine) {
        std::string key = kAlivePrefix + a;
        redisAppendCommand(ctx_, "SET %b 1 PX %d", key.data(), key.size(), leaseMs);
    }
    redisAppendCommand(ctx_, "HGETALL %s", kRoomsKey);
    void* raw = nullptr;
    // Keeps only the last reply. With two addresses in mine, replies 0 and 1 answer the SETs and
    // are freed on the next pass, and reply 2 is the HGETALL that Reply then owns.
    for (size_t i = 0; i <= mine.size(); ++i) {
        if (raw) freeReplyObject(raw);
        raw = nullptr;
        if (redisGetReply(ctx_, &raw) != REDIS_OK) {
            Lost();
            return false;
        }
    }
    Reply all(raw);
    if (!all || all.r->type != REDIS_REPLY_ARRAY) return true;
    std::set<std::string> own(mine.begin(), mine.end()), addresses;
    std::vector<DirectoryRoom> rooms;
    // HGETALL answers with a flat array of name, value, name, value. Entries that do not parse are
    // skipped and go into neither list, so they are never swept.
    for (size_t i = 0; i + 1 < all.r->elements; i += 2) {
        const redisReply* k = all.r->element[i];
        const redisReply* v = all.r->element[i + 1];
        DirectoryRoom d;
        if (!Parse(std::string(k->str, k->len), std::string(v->str, v->len), d)) continue;
        if (own.count(d.address)) continue;
        addresses.insert(d.address);
        rooms.push_back(std::move(d));
    }
    for (const std::string& a : addresses) {
        std::string key = kAlivePrefix + a;
        redisAppendCommand(ctx_, "EXISTS %b", key.data(), key.size());
    }
    std::set<std::string> live;
    // The set is unchanged since the commands were appended, so walking it again pairs each reply
    // with its address.
    for (const std::string& a : addresses) {
        void* e = nullptr;
        if (redisGetReply(ctx_, &e) != REDIS_OK) {
            Lost();
            return false;
        }
        Reply exists(e);
        if (exists && exists.r->integer == 1) live.insert(a);
    }
    for (DirectoryRoom& d : rooms) {
        if (live.count(d.address))
            others.push_back(std::move(d));
        else
            dead.push_back(d.name);
    }
    return true;
}

bool RedisLink::Match(const RoomWrite& w, int maxPlayers, int& result, std::string& seat) {
    if (!ok()) return false;
    // The searcher fills one place itself: a room for 4 queues 3 seats.
    const std::string key = SeatsKey(maxPlayers), seats = std::to_string(maxPlayers - 1);
    Reply r(redisCommand(ctx_, "EVAL %s 2 %s %b %b %b %b %s %b", kMatchScript, kRoomsKey,
                         key.data(), key.size(), w.name.data(), w.name.size(), w.value.data(),
                         w.value.size(), w.holder.data(), w.holder.size(), kAlivePrefix,
                         seats.data(), seats.size()));
    // A missing reply or a context error ends the link. An error reply from the script only fails
    // this search and leaves the connection usable.
    if (!r.r || ctx_->err) {
        Lost();
        return false;
    }
    if (!r) return false;
    // The script returns a string only for a popped seat and an integer for a claim (1) or a
    // refusal (0), so the reply type tells the cases apart. seat is written only with result 2.
    if (r.r->type == REDIS_REPLY_STRING) {
        seat.assign(r.r->str, r.r->len);
        result = 2;
    } else {
        result = r.r->type == REDIS_REPLY_INTEGER ? static_cast<int>(r.r->integer) : 0;
    }
    return true;
}

bool RedisLink::Unmatch(const std::string& name, const std::string& holder, int maxPlayers) {
    if (!ok()) return false;
    // Must match byte for byte what kMatchScript pushed; the count 0 in LREM removes every equal
    // element.
    const std::string key = SeatsKey(maxPlayers), seat = name + "\t" + holder;
    Reply r(redisCommand(ctx_, "LREM %b 0 %b", key.data(), key.size(), seat.data(), seat.size()));
    if (!r.r || ctx_->err) {
        Lost();
        return false;
    }
    return true;
}

bool RedisLink::Sweep(const std::vector<std::string>& names) {
    if (!ok()) return false;
    for (const std::string& n : names)
        redisAppendCommand(ctx_, "EVAL %s 1 %s %b %s", kSweepScript, kRoomsKey, n.data(), n.size(),
                           kAlivePrefix);
    for (size_t i = 0; i < names.size(); ++i) {
        void* raw = nullptr;
        if (redisGetReply(ctx_, &raw) != REDIS_OK) {
            Lost();
            return false;
        }
        freeReplyObject(raw);
    }
    return true;
}

// The HDELs do not check the holder, unlike kWriteScript, so names must hold only rooms that
// belong to these addresses.
void RedisLink::Leave(const std::vector<std::string>& addresses,
                      const std::vector<std::string>& names) {
    if (!ok()) return;
    for (const std::string& n : names)
        redisAppendCommand(ctx_, "HDEL %s %b", kRoomsKey, n.data(), n.size());
    for (const std::string& a : addresses) {
        std::string key = kAlivePrefix + a;
        redisAppendCommand(ctx_, "DEL %b", key.data(), key.size());
    }
    for (size_t i = 0; i < names.size() + addresses.size(); ++i) {
        void* raw = nullptr;
        if (redisGetReply(ctx_, &raw) != REDIS_OK) return Lost();
        freeReplyObject(raw);
    }
}

std::string RedisLink::Value(const DirectoryRoom& d) {
    return d.address + "\t" + std::to_string(d.players) + "\t" + std::to_string(d.maxPlayers) +
           "\t" + (d.open ? "1" : "0");
}

// For "h:7000\t1\t4\t1" the tabs are at 6, 8 and 10, giving address "h:7000", 1 player, 4 places
// and open. atoi stops at the next tab by itself.
bool RedisLink::Parse(const std::string& name, const std::string& value, DirectoryRoom& d) {
    size_t a = value.find('\t');
    size_t b = a == std::string::npos ? a : value.find('\t', a + 1);
    size_t c = b == std::string::npos ? b : value.find('\t', b + 1);
    if (c == std::string::npos) return false;
    d.name = name;
    d.address = value.substr(0, a);
    d.players = std::atoi(value.c_str() + a + 1);
    d.maxPlayers = std::atoi(value.c_str() + b + 1);
    d.open = value.compare(c + 1, std::string::npos, "1") == 0;
    return true;
}

}  // namespace qv::rooms
