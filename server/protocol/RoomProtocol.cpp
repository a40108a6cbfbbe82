/*
 * Encodes and decodes the basic values that room messages are built from. A message's Fields()
 * passes its members in turn to a Writer or a Reader, so each pair of overloads must agree byte
 * for byte. A bad field marks the Reader as failed, later reads then take nothing, and Decode asks
 * for the outcome once at the end.
 */
#include "server/protocol/RoomProtocol.h"

#include <cstring>

#include "server/protocol/NameRule.h"

namespace qv::rooms {

namespace {
// These must equal the positions of the types in CallArg, because the Writer sends v.index() as
// the type byte.
enum ArgType : uint8_t { kArgNone = 0, kArgInt, kArgFloat, kArgText, kArgBool };
}

void Writer::operator()(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
}

void Writer::operator()(float v) {
    int32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    (*this)(bits);
}

void Writer::operator()(const std::string& v) {
    (*this)(static_cast<int32_t>(v.size()));
    out += v;
}

// An empty argument is the type byte alone.
void Writer::operator()(const CallArg& v) {
    (*this)(static_cast<uint8_t>(v.index()));
    if (auto p = std::get_if<int32_t>(&v))
        (*this)(*p);
    else if (auto p = std::get_if<float>(&v))
        (*this)(*p);
    else if (auto p = std::get_if<std::string>(&v))
        (*this)(*p);
    else if (auto p = std::get_if<bool>(&v))
        (*this)(*p);
}

// pos_ never passes the end, so the subtraction cannot wrap. After one failure even a request for
// zero bytes is refused.
bool Reader::Take(size_t n, const char*& p) {
    if (!ok_ || in_.size() - pos_ < n) {
        Fail();
        return false;
    }
    p = in_.data() + pos_;
    pos_ += n;
    return true;
}

void Reader::operator()(bool& v) {
    uint8_t b = 0;
    (*this)(b);
    // Just 0 and 1 are valid.
    if (b > 1) Fail();
    v = b == 1;
}

void Reader::operator()(uint8_t& v) {
    const char* p = nullptr;
    if (Take(1, p)) v = static_cast<uint8_t>(*p);
}

void Reader::operator()(int32_t& v) {
    const char* p = nullptr;
    if (!Take(4, p)) return;
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<uint8_t>(p[i])) << (8 * i);
    v = static_cast<int32_t>(u);
}

void Reader::operator()(float& v) {
    int32_t bits = 0;
    (*this)(bits);
    std::memcpy(&v, &bits, 4);
}

void Reader::operator()(std::string& v) {
    int32_t n = 0;
    (*this)(n);
    const char* p = nullptr;
    // Refused before the cast, which would turn -1 into an enormous size.
    if (n < 0) return Fail();
    if (Take(static_cast<size_t>(n), p)) v.assign(p, static_cast<size_t>(n));
}

void Reader::operator()(CallTarget& v) {
    uint8_t b = 0;
    (*this)(b);
    // All has to remain the highest target, as Match does for RoomOp below.
    if (b > static_cast<uint8_t>(CallTarget::All)) Fail();
    v = static_cast<CallTarget>(b);
}

void Reader::operator()(RoomOp& v) {
    uint8_t b = 0;
    (*this)(b);
    if (b > static_cast<uint8_t>(RoomOp::Match)) Fail();
    v = static_cast<RoomOp>(b);
}

void Reader::operator()(CallArg& v) {
    uint8_t type = 0;
    (*this)(type);
    switch (type) {
        case kArgNone:
            v = std::monostate{};
            break;
        case kArgInt: {
            int32_t i = 0;
            (*this)(i);
            v = i;
            break;
        }
        case kArgFloat: {
            float f = 0;
            (*this)(f);
            v = f;
            break;
        }
        case kArgText: {
            std::string s;
            (*this)(s);
            v = std::move(s);
            break;
        }
        case kArgBool: {
            bool b = false;
            (*this)(b);
            v = b;
            break;
        }
        // An unknown type has no known length, so nothing after it could be read.
        default:
            Fail();
    }
}

bool CleanName(std::string_view in, size_t maxBytes, std::string& out) {
    return protocol::CleanName(in, maxBytes, out);
}

}  // namespace qv::rooms
