// The shared lobby in Redis. One hash holds every room of every process
// (name -> "address\tplayers\tmax\topen"); each process refreshes a heartbeat key that
// expires when it dies, so the rooms of a dead process drop out of lists and joins.
#include <hiredis.h>

#include <map>
#include <optional>
#include <set>

#include "server/rooms/Presence.h"
#include "server/rooms/RedisMatch.h"

namespace qv::rooms {

namespace {

constexpr char kRoomsKey[] = "qv:rooms";
constexpr char kAlivePrefix[] = "qv:alive:";
// Tick renews the key for this long, so it has to run more often than every 3 seconds or other
// processes treat this one's rooms as gone.
constexpr int kAliveSeconds = 3;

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

std::string Encode(const DirectoryRoom& d) {
    return d.address + "\t" + std::to_string(d.players) + "\t" + std::to_string(d.maxPlayers) +
           "\t" + (d.open ? "1" : "0");
}

// The npos checks are needed because npos + 1 wraps to 0. For "h:1\t2" the second search fails,
// and an unguarded third one would start over and find the first tab again. Fewer than three tabs
// is refused.
bool Parse(const std::string& name, const std::string& value, DirectoryRoom& d) {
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

// Publish and Remove only record changes; Tick sends them and fetches the rooms of others.
// ClaimName, Find, Match and Unmatch talk to Redis at once and block for the answer.
class RedisPresence final : public Presence {
public:
    RedisPresence(std::string host, int port, std::string address)
        : host_(std::move(host)), port_(port), address_(std::move(address)) {}

    // Ready may reconnect here, so the rooms and the heartbeat are released even if the link had
    // dropped before. Without that, others would wait for the heartbeat to expire.
    ~RedisPresence() override {
        if (!Ready()) return;
        for (const std::string& name : mine_)
            Reply(redisCommand(ctx_, "HDEL %s %b", kRoomsKey, name.data(), name.size()));
        std::string alive = kAlivePrefix + address_;
        Reply(redisCommand(ctx_, "DEL %b", alive.data(), alive.size()));
        redisFree(ctx_);
    }

    bool Connect(std::string& error) {
        if (ctx_) redisFree(ctx_);
        // Half a second, for the connection attempt and then for each command.
        timeval tv{0, 500'000};
        ctx_ = redisConnectWithTimeout(host_.c_str(), port_, tv);
        if (!ctx_ || ctx_->err) {
            error = "cannot reach Redis at " + host_ + ":" + std::to_string(port_) +
                    (ctx_ ? std::string(": ") + ctx_->errstr : std::string());
            if (ctx_) redisFree(ctx_);
            ctx_ = nullptr;
            return false;
        }
        redisSetTimeout(ctx_, tv);
        Reply ping(redisCommand(ctx_, "PING"));
        if (!ping) {
            error = "Redis at " + host_ + ":" + std::to_string(port_) + " does not answer PING";
            return false;
        }
        return true;
    }

    bool ClaimName(const std::string& name) override {
        if (!Ready()) return false;  // without the shared lobby no name is safe to take
        // Only a placeholder with 0 players of 0, until a Tick sends what Publish recorded.
        DirectoryRoom mine{name, address_, 0, 0, true};
        std::string value = Encode(mine);
        // HSETNX writes only if the field does not exist and answers 1 when it did, so of two
        // claims for a free name just one gets 1.
        Reply set(redisCommand(ctx_, "HSETNX %s %b %b", kRoomsKey, name.data(), name.size(),
                               value.data(), value.size()));
        if (!set) return false;
        if (set.r->integer == 1) return Own(name);
        // Taken: only a holder that is gone (or this process, from before) gives it up.
        auto holder = Find(name);
        // An entry under this relay's own address does not block the claim, so a name left from an
        // earlier run can be taken again.
        if (holder && holder->address != address_) return false;
        Reply over(redisCommand(ctx_, "HSET %s %b %b", kRoomsKey, name.data(), name.size(),
                                value.data(), value.size()));
        return over && Own(name);
    }

    // A later change to the same name replaces the earlier one, so several updates between two
    // Ticks cost one write.
    void Publish(const DirectoryRoom& room) override { pending_[room.name] = Encode(room); }

    void Remove(const std::string& name) override {
        // An empty optional marks a deletion for the next Tick and overrides an update still
        // waiting.
        pending_[name] = std::nullopt;
        mine_.erase(name);
    }

    const std::vector<DirectoryRoom>& OtherRooms() const override { return others_; }

    // Reads Redis directly rather than others_, and needs two round trips: the entry, then its
    // holder's heartbeat. A room whose holder has expired counts as not found.
    std::optional<DirectoryRoom> Find(const std::string& name) override {
        if (!Ready()) return std::nullopt;
        Reply get(redisCommand(ctx_, "HGET %s %b", kRoomsKey, name.data(), name.size()));
        if (!get || get.r->type != REDIS_REPLY_STRING) return std::nullopt;
        DirectoryRoom d;
        if (!Parse(name, std::string(get.r->str, get.r->len), d)) return std::nullopt;
        std::string alive = kAlivePrefix + d.address;
        Reply exists(redisCommand(ctx_, "EXISTS %b", alive.data(), alive.size()));
        if (!exists || exists.r->integer != 1) return std::nullopt;
        return d;
    }

    // Sends the waiting changes, the heartbeat and the HGETALL as one pipeline. Any early return
    // leaves others_ as the last complete snapshot.
    void Tick() override {
        if (!Ready()) return;
        int sent = 0;
        for (auto& [name, value] : pending_) {
            if (value)
                redisAppendCommand(ctx_, "HSET %s %b %b", kRoomsKey, name.data(), name.size(),
                                   value->data(), value->size());
            else
                redisAppendCommand(ctx_, "HDEL %s %b", kRoomsKey, name.data(), name.size());
            ++sent;
        }
        pending_.clear();
        std::string alive = kAlivePrefix + address_;
        redisAppendCommand(ctx_, "SET %b 1 EX %d", alive.data(), alive.size(), kAliveSeconds);
        redisAppendCommand(ctx_, "HGETALL %s", kRoomsKey);
        // Reads sent + 1 replies: with two changes waiting, those two and the heartbeat's. The
        // next reply is then the HGETALL.
        for (int i = 0; i <= sent; ++i) {
            void* r = nullptr;
            if (redisGetReply(ctx_, &r) != REDIS_OK) return Lost();
            Reply done(r);
        }
        void* raw = nullptr;
        if (redisGetReply(ctx_, &raw) != REDIS_OK) return Lost();
        Reply all(raw);
        if (!all || all.r->type != REDIS_REPLY_ARRAY) return;
        std::vector<DirectoryRoom> rooms;
        std::set<std::string> addresses;
        for (size_t i = 0; i + 1 < all.r->elements; i += 2) {
            DirectoryRoom d;
            const redisReply* k = all.r->element[i];
            const redisReply* v = all.r->element[i + 1];
            if (!Parse(std::string(k->str, k->len), std::string(v->str, v->len), d)) continue;
            // This relay's own rooms are left out, since others_ lists only those of other relays.
            if (d.address == address_) continue;
            addresses.insert(d.address);
            rooms.push_back(std::move(d));
        }
        std::set<std::string> live;
        // Asks once for each address, not for each room; an address with no usable answer counts
        // as gone.
        for (const std::string& a : addresses) {
            std::string key = kAlivePrefix + a;
            Reply e(redisCommand(ctx_, "EXISTS %b", key.data(), key.size()));
            if (e && e.r->integer == 1) live.insert(a);
        }
        std::erase_if(rooms, [&](const DirectoryRoom& d) { return !live.count(d.address); });
        others_ = std::move(rooms);
    }

    // Returns either another room's seat or newRoom itself, now queued under address_. A null
    // result drops the link only if the context failed; an error reply keeps it.
    std::optional<DirectoryRoom> Match(const std::string& newRoom, int maxPlayers) override {
        if (!Ready()) return std::nullopt;
        auto seat = RedisMatch(ctx_, kAlivePrefix, newRoom, address_, maxPlayers);
        if (!seat && ctx_->err) Lost();
        return seat;
    }
    void Unmatch(const std::string& name, int maxPlayers) override {
        if (Ready()) RedisUnmatch(ctx_, name, address_, maxPlayers);
    }

    // Reports the last known state without contacting Redis or reconnecting.
    bool Healthy() const override { return ctx_ && !ctx_->err; }

private:
    // The gate before each use of the link: a lost connection is retried by the next call that
    // needs it, which then waits for the attempt.
    bool Ready() {
        if (ctx_ && !ctx_->err) return true;
        std::string error;
        return Connect(error);
    }
    bool Own(const std::string& name) {
        mine_.insert(name);
        return true;
    }
    // Expects a context to exist. Freeing it also discards the pipeline's unread replies, so the
    // next connection starts in step.
    void Lost() {
        redisFree(ctx_);
        ctx_ = nullptr;
    }

    std::string host_;
    int port_;
    std::string address_;
    redisContext* ctx_ = nullptr;
    // Room name to its encoded value, or empty to delete the entry.
    std::map<std::string, std::optional<std::string>> pending_;
    // Names claimed through ClaimName and not yet removed; the destructor releases these.
    std::set<std::string> mine_;
    std::vector<DirectoryRoom> others_;
};

}  // namespace

std::unique_ptr<Presence> ConnectRedisPresence(const std::string& url, const std::string& address,
                                               std::string& error) {
    const std::string scheme = "redis://";
    std::string rest = url.starts_with(scheme) ? url.substr(scheme.size()) : std::string();
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    size_t colon = rest.rfind(':');
    int port = colon == std::string::npos ? 0 : std::atoi(rest.c_str() + colon + 1);
    if (rest.empty() || colon == 0 || colon == std::string::npos || port <= 0 || port > 65535) {
        error = "--presence needs redis://HOST:PORT, not \"" + url + "\"";
        return nullptr;
    }
    auto p = std::make_unique<RedisPresence>(rest.substr(0, colon), port, address);
    // A Redis that cannot be reached at start is an error for the caller; only later losses are
    // retried through Ready.
    if (!p->Connect(error)) return nullptr;
    return p;
}

}  // namespace qv::rooms
