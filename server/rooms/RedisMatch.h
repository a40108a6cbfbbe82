#pragma once
// The race search's queue in the shared lobby: one Redis list of free seats per room size,
// oldest first, each seat "room\taddress". Taking a seat or queueing a new room's seats is
// one Lua script, so two searches on any two processes never both queue a room.
#include <hiredis.h>

#include <optional>
#include <string>

#include "server/rooms/Presence.h"

namespace qv::rooms {

// A seat of a room on a live process, or newRoom (at address) queued with
// maxPlayers - 1 seats; null when Redis did not answer.
std::optional<DirectoryRoom> RedisMatch(redisContext* ctx, const std::string& alivePrefix,
                                        const std::string& newRoom, const std::string& address,
                                        int maxPlayers);
// Drops every queued seat of the room.
void RedisUnmatch(redisContext* ctx, const std::string& name, const std::string& address,
                  int maxPlayers);

}  // namespace qv::rooms
