/*
 * Runs the seat queue of the race search on a connection the caller owns. RedisMatch pops a live
 * seat or queues the new room's seats in one script, and RedisUnmatch removes them again. Neither
 * touches the rooms hash, so queueing a room here does not claim its name.
 */
#include "server/rooms/RedisMatch.h"

namespace qv::rooms {

namespace {

// KEYS[1] the seat list; ARGV: alive-key prefix, the new room's seat, its seat count.
// Seats of processes that are gone are dropped on the way.
constexpr char kScript[] = R"lua(
while true do
  local seat = redis.call('LPOP', KEYS[1])
  if not seat then break end
  local tab = string.find(seat, '\t', 1, true)
  if tab and redis.call('EXISTS', ARGV[1] .. string.sub(seat, tab + 1)) == 1 then
    return seat
  end
end
for i = 1, tonumber(ARGV[3]) do redis.call('RPUSH', KEYS[1], ARGV[2]) end
return false
)lua";

std::string SeatListKey(int maxPlayers) {
    return "qv:seats:" + std::to_string(maxPlayers);
}

struct SeatReply {
    redisReply* r;
    explicit SeatReply(void* p) : r(static_cast<redisReply*>(p)) {}
    ~SeatReply() {
        if (r) freeReplyObject(r);
    }
    SeatReply(const SeatReply&) = delete;
    SeatReply& operator=(const SeatReply&) = delete;
};

}  // namespace

// The caller learns which case happened by comparing the returned name with newRoom.
std::optional<DirectoryRoom> RedisMatch(redisContext* ctx, const std::string& alivePrefix,
                                        const std::string& newRoom, const std::string& address,
                                        int maxPlayers) {
    if (!ctx || ctx->err) return std::nullopt;
    const std::string key = SeatListKey(maxPlayers);
    const std::string seat = newRoom + "\t" + address;
    // A size of 2 gives "1"; sizes of 1 or less give "0", so the script's loop pushes nothing.
    const std::string seats = std::to_string(std::max(maxPlayers - 1, 0));
    SeatReply got(redisCommand(ctx, "EVAL %s 1 %b %b %b %b", kScript, key.data(), key.size(),
                               alivePrefix.data(), alivePrefix.size(), seat.data(), seat.size(),
                               seats.data(), seats.size()));
    if (!got.r || got.r->type == REDIS_REPLY_ERROR) return std::nullopt;
    // Lua's false arrives as a nil reply: no seat was found and the new room is queued. The player
    // count of 1 is filled in here, not read from Redis.
    if (got.r->type == REDIS_REPLY_NIL) return DirectoryRoom{newRoom, address, 1, maxPlayers, true};
    if (got.r->type != REDIS_REPLY_STRING) return std::nullopt;
    const std::string taken(got.r->str, got.r->len);
    // The first tab ends the room name, as in the script.
    const size_t tab = taken.find('\t');
    if (tab == std::string::npos) return std::nullopt;
    return DirectoryRoom{taken.substr(0, tab), taken.substr(tab + 1), 1, maxPlayers, true};
}

void RedisUnmatch(redisContext* ctx, const std::string& name, const std::string& address,
                  int maxPlayers) {
    if (!ctx || ctx->err) return;
    const std::string key = SeatListKey(maxPlayers);
    const std::string seat = name + "\t" + address;
    // The temporary frees the reply at the end of the statement; the number removed is not looked
    // at.
    SeatReply(redisCommand(ctx, "LREM %b 0 %b", key.data(), key.size(), seat.data(), seat.size()));
}

}  // namespace qv::rooms
