/*
 * Makes and checks the identifiers of the social graph: access tokens, account ids, friend codes
 * and share ids. All randomness comes from the kernel through RandomBytes, whose exception passes
 * through every New function. Each shape check must agree with its generator on length and
 * alphabet; none of them looks anything up.
 */
#include "server/score/GraphTokens.h"

#include <openssl/evp.h>
#include <sys/random.h>

#include <cstdint>
#include <stdexcept>

namespace qv::score {

namespace {

constexpr char kHex[] = "0123456789abcdef";
// Leaves out I, L, O, 0 and 1, which are easily confused when a code is read or typed.
constexpr char kCodeAlphabet[] = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";

void RandomBytes(uint8_t* out, size_t size) {
    // getrandom may deliver fewer bytes than asked, so the loop continues after the part already
    // filled.
    while (size > 0) {
        ssize_t got = getrandom(out, size, 0);
        if (got < 0) throw std::runtime_error("no random source");
        out += got;
        size -= static_cast<size_t>(got);
    }
}

std::string RandomHex(size_t bytes) {
    std::string out;
    for (size_t i = 0; i < bytes; ++i) {
        uint8_t b;
        RandomBytes(&b, 1);
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

bool IsDigitsOrHex(std::string_view s, size_t size, bool hex) {
    if (s.size() != size) return false;
    for (char c : s) {
        const bool digit = c >= '0' && c <= '9';
        if (!digit && !(hex && c >= 'a' && c <= 'f')) return false;
    }
    return true;
}

// A uniform pick from [0, n) without modulo bias.
uint32_t Below(uint32_t n) {
    // For n = 10 the limit is 4294967290, a multiple of 10; the few values from there up are drawn
    // again. n must not be zero.
    const uint32_t limit = UINT32_MAX - UINT32_MAX % n;
    uint32_t v;
    do RandomBytes(reinterpret_cast<uint8_t*>(&v), sizeof v);
    while (v >= limit);
    return v % n;
}

}  // namespace

std::string NewAccessToken() {
    return RandomHex(32);
}

// Gives 64 lowercase hex digits, the same for the same token, so a stored hash can be found by
// equality.
std::string HashToken(std::string_view token) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(token.data(), token.size(), digest, &size, EVP_sha256(), nullptr);
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

bool IsTokenShaped(std::string_view token) {
    return IsDigitsOrHex(token, 64, true);
}

std::string NewAccountId() {
    std::string id(1, static_cast<char>('1' + Below(9)));
    while (id.size() < 15) id += static_cast<char>('0' + Below(10));
    return id;
}

bool IsAccountIdShaped(std::string_view id) {
    // The length test comes first, so id[0] exists when it is read.
    return IsDigitsOrHex(id, 15, false) && id[0] != '0';
}

std::string NewFriendCode() {
    std::string code;
    while (code.size() < 8) code += kCodeAlphabet[Below(sizeof kCodeAlphabet - 1)];
    return code;
}

// "abcd-efgh" becomes "ABCDEFGH"; length and alphabet are not checked.
std::string NormalizeFriendCode(std::string_view typed) {
    std::string code;
    for (char c : typed) {
        if (c == ' ' || c == '-') continue;
        code += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return code;
}

std::string NewShareId() {
    return RandomHex(12);
}

bool IsShareIdShaped(std::string_view id) {
    return IsDigitsOrHex(id, 24, true);
}

}  // namespace qv::score
