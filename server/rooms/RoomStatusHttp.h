#pragma once
// The room server's own HTTP port for operators: GET /metrics (Prometheus text) and
// GET /healthz (200 only while the shared lobby answers). Players never use it.
#include <memory>
#include <string>

#include "server/rooms/RoomServer.h"

namespace qv::rooms {

std::string RoomMetricsText(const RoomServerStats& stats);

class RoomStatusHttp {
public:
    RoomStatusHttp();
    ~RoomStatusHttp();
    RoomStatusHttp(const RoomStatusHttp&) = delete;
    RoomStatusHttp& operator=(const RoomStatusHttp&) = delete;

    // `rooms` must outlive Stop(). Error text, empty on success.
    std::string Start(const RoomServer& rooms, const std::string& host, int port);
    void Stop();
    int port() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace qv::rooms
