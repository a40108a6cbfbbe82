/*
 * Turns an uploaded PNG or JPEG held in memory into a fixed-size square PNG. CheckPicture chooses
 * a header parser by the file's first bytes, and both parsers end in CheckSize, so the size rules
 * live in one place. ReencodePicture runs that check first, then takes one of a few shared decode
 * slots, decodes, resamples and encodes. Results travel as text: an empty string means success,
 * anything else is the refusal's message.
 */
#include "server/score/GraphPicture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <semaphore>
#include <vector>

namespace qv::score {

namespace {

// Decodes in flight at once, each at most ~4 MiB with the decoder's own buffers.
std::counting_semaphore<> decodes(4);
constexpr auto kDecodeWait = std::chrono::seconds(2);

uint32_t BigEndian(const unsigned char* p) {
    // The first byte is widened to unsigned before the shift: promoted to a signed int, a value of
    // 0x80 or more would overflow when moved up 24 bits.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// stb allocated the pixels, so they go back through its own free function instead of delete.
struct PixelsDeleter {
    void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

// Each output pixel is the mean of the source pixels it covers (or the nearest one when
// the source is smaller), weighted by alpha so transparent edges do not darken.
std::vector<uint8_t> Resample(const stbi_uc* src, int w, int h) {
    const int side = kPictureSide;
    std::vector<uint8_t> out(static_cast<size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y) {
        // The source rows behind output row y. With h = 512, row 1 covers rows 4 to 7; with h =
        // 64, rows 0 and 1 both read row 0, because max keeps the span at least one row. Width and
        // height scale separately, so a picture that is not square is stretched.
        const int y0 = y * h / side, y1 = std::max(y0 + 1, (y + 1) * h / side);
        for (int x = 0; x < side; ++x) {
            const int x0 = x * w / side, x1 = std::max(x0 + 1, (x + 1) * w / side);
            double sum[4] = {0, 0, 0, 0};
            int count = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const stbi_uc* p = src + (static_cast<size_t>(sy) * w + sx) * 4;
                    const double a = p[3] / 255.0;
                    for (int c = 0; c < 3; ++c) sum[c] += p[c] * a;
                    sum[3] += p[3];
                    ++count;
                }
            uint8_t* o = &out[(static_cast<size_t>(y) * side + x) * 4];
            // The sum of the alphas as fractions, which undoes the weighting. An opaque pixel of
            // red 200 beside a fully transparent one gives 200 / 1 = 200, not 100, while the
            // stored alpha becomes 128. A fully transparent area would divide by zero, so it
            // becomes black.
            const double alpha = sum[3] / 255.0;
            for (int c = 0; c < 3; ++c)
                o[c] = static_cast<uint8_t>(alpha > 0 ? sum[c] / alpha + 0.5 : 0);
            o[3] = static_cast<uint8_t>(sum[3] / count + 0.5);
        }
    }
    return out;
}

}  // namespace

namespace {

std::string CheckSize(uint32_t w, uint32_t h, unsigned depth) {
    if (w == 0 || h == 0) return "the picture cannot be read";
    // The sides stay unsigned here, so a huge declared value cannot turn negative and slip under
    // the limit.
    if (w > kDecodeSideMax || h > kDecodeSideMax)
        return "the picture is larger than " + std::to_string(kDecodeSideMax) + " pixels";
    if (depth > 8) return "the picture has more than 8 bits a sample";
    return {};
}

// The PNG's first chunk is IHDR: width, height, bit depth.
std::string CheckPng(const unsigned char* bytes, size_t size) {
    // 8 bytes of signature, 8 of chunk length and type, 13 of IHDR data: 29 bytes must exist
    // before any of the offsets below are read.
    if (size < 8 + 8 + 13 || BigEndian(bytes + 8) != 13 ||
        std::string_view(reinterpret_cast<const char*>(bytes) + 12, 4) != "IHDR")
        return "the picture cannot be read";
    return CheckSize(BigEndian(bytes + 16), BigEndian(bytes + 20), bytes[24]);
}

// A JPEG's frame header (SOFn) gives precision, height and width; the segments before it
// are skipped by their lengths.
std::string CheckJpeg(const unsigned char* bytes, size_t size) {
    // Starts behind the two-byte start marker, which has no length field.
    size_t at = 2;
    while (at + 4 <= size) {
        if (bytes[at] != 0xFF) return "the picture cannot be read";
        const unsigned marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        // The length counts its own two bytes but not the marker. A segment at 2 with length 16
        // therefore ends at 20, which is 2 + 2 + 16; a length below 2 is impossible.
        const size_t length = (size_t{bytes[at + 2]} << 8) | bytes[at + 3];
        if (length < 2) return "the picture cannot be read";
        // C4, C8 and CC lie in the same range but are not frame headers.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 8 || at + 2 + length > size) return "the picture cannot be read";
            const unsigned char* f = bytes + at + 4;
            // The frame header stores height before width, so the later pair is passed first.
            return CheckSize((uint32_t{f[3]} << 8) | f[4], (uint32_t{f[1]} << 8) | f[2], f[0]);
        }
        if (marker == 0xDA || marker == 0xD9) break;  // scan data or the end before a frame
        at += 2 + length;
    }
    return "the picture cannot be read";
}

}  // namespace

std::string CheckPicture(const std::string& upload) {
    if (upload.empty()) return "the picture is missing";
    if (upload.size() > kPictureUploadMax) return "the picture is larger than 256 KB";
    const auto* bytes = reinterpret_cast<const unsigned char*>(upload.data());
    static constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (upload.size() >= 8 && std::equal(kPngSignature, kPngSignature + 8, bytes))
        return CheckPng(bytes, upload.size());
    if (upload.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return CheckJpeg(bytes, upload.size());
    return "the picture is not a PNG or JPEG file";
}

std::string ReencodePicture(const std::string& upload, std::string& png) {
    png.clear();
    if (std::string error = CheckPicture(upload); !error.empty()) return error;
    const auto* bytes = reinterpret_cast<const stbi_uc*>(upload.data());
    const int size = static_cast<int>(upload.size());
    int w = 0, h = 0, channels = 0;
    // stb reads the same header; a disagreement means a file we do not understand.
    if (!stbi_info_from_memory(bytes, size, &w, &h, &channels) || w <= 0 || h <= 0 ||
        w > kDecodeSideMax || h > kDecodeSideMax)
        return "the picture cannot be read";
    // Taken only after the header checks, so a refused file never occupies a slot.
    if (!decodes.try_acquire_for(kDecodeWait)) return kPictureBusy;
    // Gives the slot back on every return below. Being declared before the pixels, it is destroyed
    // after them, so their memory is freed before another decode may start.
    struct Release {
        ~Release() { decodes.release(); }
    } release;
    std::unique_ptr<stbi_uc, PixelsDeleter> pixels(
        stbi_load_from_memory(bytes, size, &w, &h, &channels, 4));
    if (!pixels) return "the picture cannot be read";
    std::vector<uint8_t> square = Resample(pixels.get(), w, h);
    stbi_write_png_to_func(
        [](void* context, void* data, int n) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<size_t>(n));
        },
        &png, kPictureSide, kPictureSide, 4, square.data(), kPictureSide * 4);
    // The encoder's return value is not looked at; a failure shows as no bytes written.
    if (png.empty()) return "the picture cannot be stored";
    return {};
}

}  // namespace qv::score
