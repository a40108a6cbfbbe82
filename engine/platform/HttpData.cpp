/*
 * Encodes form fields for request bodies and decodes downloaded pictures into RGBA8 pixels,
 * without shared state, so the HTTP worker can decode while other threads build forms.
 */
#include "engine/platform/Http.h"

#include <stb/stb_image.h>

#include <climits>

namespace qv {

// ---- form ----

std::string HttpForm::Escape(std::string_view text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, so that bytes from 0x80 up give valid indexes into digits: 0xE9 becomes "%E9".
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '*') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

HttpForm& HttpForm::AddField(std::string_view name, std::string_view value) {
    // Separates pairs without a leading '&': a=1, then b="2 3", gives "a=1&b=2+3".
    if (!data_.empty()) data_ += '&';
    data_ += Escape(name);
    data_ += '=';
    data_ += Escape(value);
    return *this;
}

HttpForm& HttpForm::AddField(std::string_view name, int value) {
    return AddField(name, std::to_string(value));
}

// ---- pictures ----

std::optional<HttpPicture> DecodeHttpPicture(std::string_view bytes, long maxPixels) {
    // stb_image takes the length as an int.
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // Checked before decoding: a small file can claim a picture that fills the memory.
    if (!stbi_info_from_memory(data, size, &w, &h, &channels) || w <= 0 || h <= 0 ||
        static_cast<long>(w) * h > maxPixels)
        return std::nullopt;
    // Asks for 4 channels whatever the file holds; channels receives the file's own count, so the
    // size below uses 4 instead.
    stbi_uc* pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
    if (!pixels) return std::nullopt;
    HttpPicture picture;
    picture.width = w;
    picture.height = h;
    picture.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return picture;
}

}  // namespace qv
