#pragma once
// ENet's process-wide set-up, done once for every server and client in the process.
namespace qv::rooms {
bool InitEnet();
}
