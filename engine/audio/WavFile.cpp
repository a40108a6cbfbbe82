/*
 * Turns float samples into 16-bit PCM and builds the complete WAV image in memory before touching
 * the disk. The small helpers append to one byte vector, so the order of the calls is the file
 * layout. The finished image then goes to disk in one write, and a rename puts it in place.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace qv {

namespace {
// Low byte first, as RIFF needs, whatever the host's byte order: 0x1234 is stored as 34 12.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v & 0xff));
    b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t((v >> (8 * i)) & 0xff));
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(tag[i]));
}
}  // namespace

bool WriteWav(const AudioClip& clip, const std::string& path) {
    const uint32_t channels = uint32_t(clip.channels());
    const uint32_t rate = uint32_t(clip.sampleRate());
    const uint32_t dataBytes = uint32_t(clip.samples().size() * 2);

    std::vector<uint8_t> bytes;
    bytes.reserve(44 + dataBytes);
    PutTag(bytes, "RIFF");
    // This size leaves out the first 8 bytes, so the 44-byte header counts as 36.
    Put32(bytes, 36 + dataBytes);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    Put32(bytes, 16);
    Put16(bytes, 1);  // PCM
    Put16(bytes, uint16_t(channels));
    Put32(bytes, rate);
    Put32(bytes, rate * channels * 2);
    Put16(bytes, uint16_t(channels * 2));
    Put16(bytes, 16);
    PutTag(bytes, "data");
    Put32(bytes, dataBytes);
    for (float s : clip.samples()) {
        // NaN would pass through clamp, so non-finite samples become silence.
        float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        Put16(bytes, uint16_t(int16_t(std::lround(c * 32767.0f))));
    }

    // Written beside the target and renamed, so a failed write never leaves a torn file.
    std::string tmp = path + ".part";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close comes first in the && so it runs even after a short write; buffered data can still
    // fail here.
    ok = std::fclose(f) == 0 && ok;
    if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(tmp.c_str());
    return ok;
}

}  // namespace qv
