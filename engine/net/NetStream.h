#pragma once
// One state update of a network object: written by its owner at the service's send rate,
// read on the other devices in the same order.
#include <cstddef>
#include <string>
#include <string_view>

namespace qv::net {

class NetStream {
public:
    explicit NetStream(bool writing, std::string data = {})
        : writing_(writing), data_(std::move(data)) {}
    bool isWriting() const { return writing_; }
    bool isReading() const { return !writing_; }
    // Values are byte strings (a JPEG, a number as text ...); false when the update has
    // no more values.
    void SendNext(std::string_view value);
    bool ReceiveNext(std::string& value);
    int count() const { return count_; }  // values written so far
    const std::string& data() const { return data_; }

private:
    bool writing_;
    std::string data_;
    size_t read_ = 0;
    int count_ = 0;
};

// A component that streams its state; an update with no values is not sent.
class NetSerializable {
public:
    virtual ~NetSerializable() = default;
    virtual void OnSerializeNetworkView(NetStream& stream) = 0;
};

}  // namespace qv::net
