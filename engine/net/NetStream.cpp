/*
 * Packs byte strings one after another into a single buffer and reads them back in the same order,
 * each stream working in one direction only.
 */
#include "engine/net/NetStream.h"

#include <cstdint>

namespace qv::net {

// Each value: a 32-bit little-endian length, then its bytes.
void NetStream::SendNext(std::string_view value) {
    if (!writing_) return;
    auto n = static_cast<uint32_t>(value.size());
    for (int i = 0; i < 4; ++i) data_.push_back(static_cast<char>((n >> (8 * i)) & 0xff));
    data_.append(value);
    ++count_;
}

bool NetStream::ReceiveNext(std::string& value) {
    if (writing_ || data_.size() - read_ < 4) return false;
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
        n |= static_cast<uint32_t>(static_cast<uint8_t>(data_[read_ + i])) << (8 * i);
    // A cut-off value is refused whole: read_ has not moved yet, so the length is not consumed
    // either.
    if (data_.size() - read_ - 4 < n) return false;
    value.assign(data_, read_ + 4, n);
    read_ += 4 + n;
    return true;
}

}  // namespace qv::net
