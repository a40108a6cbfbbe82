/*
 * Keeps text values in PlayerPrefs and gives guarded ones an enciphered twin under a second key.
 * Saving writes both, and loading deciphers the twin and returns the plain text only when the two
 * agree. The cipher adds the key's positions in banKyTu to those of the text and subtracts them
 * again on reading, so khoaBiMat must be set before the first guarded access and stay the same
 * between launches. Saves, loads and deletions share khoaBiMat and keepGuarded, while depth_
 * delays the disk write of saves made inside a Together.
 */
#include "game/state/SaveLoadData.h"

#include <algorithm>

#include "engine/platform/PlayerPrefs.h"

namespace qv {

namespace {

constexpr bool AllDistinct(std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i)
        for (size_t j = i + 1; j < s.size(); ++j)
            if (s[i] == s[j]) return false;
    return true;
}
// Lookup returns the first match, so a repeated character would decipher to the wrong position.
static_assert(SaveLoadData::N == 67 && AllDistinct(SaveLoadData::banKyTu),
              "the cipher alphabet must hold 67 distinct characters");

int IndexInTable(char c) {
    size_t i = SaveLoadData::banKyTu.find(c);
    return i == std::string_view::npos ? -1 : static_cast<int>(i);
}

const std::string kTwinSuffix = "mh";

}  // namespace

// Repeats the key up to the text's length, "ab" becoming "ababa" for five characters, and turns it
// into alphabet positions.
std::vector<int> SaveLoadData::ViTriPhanTuKhoa(std::string_view chuoi, std::string_view khoa) {
    const size_t length = chuoi.size();
    std::vector<int> stream(length, 0);
    // An empty key would repeat nothing; it leaves the stream at zero.
    if (khoa.empty()) return stream;

    std::string stretched;
    stretched.reserve(length);
    while (stretched.size() < length) {
        size_t take = std::min(khoa.size(), length - stretched.size());
        stretched.append(khoa.substr(0, take));
    }

    size_t p = 0;
    for (char c : stretched) {
        int t = IndexInTable(c);
        if (t >= 0) stream[p++] = t;
    }
    return stream;
}

std::string SaveLoadData::MaHoaVigenere(std::string_view banro, std::string_view khoa) {
    std::vector<int> k = ViTriPhanTuKhoa(banro, khoa);
    std::string out;
    out.reserve(banro.size());
    for (size_t i = 0; i < banro.size(); ++i) {
        int j = IndexInTable(banro[i]);
        if (j >= 0) out.push_back(banKyTu[(k[i] + j) % N]);
    }
    return out;
}

std::string SaveLoadData::GiaiMaVigenere(std::string_view banma, std::string_view khoa) {
    std::vector<int> k = ViTriPhanTuKhoa(banma, khoa);
    std::string out;
    out.reserve(banma.size());
    for (size_t i = 0; i < banma.size(); ++i) {
        int j = IndexInTable(banma[i]);
        if (j < 0) continue;
        // Undoes the wrap of enciphering. Position 60 with key 10 gives 70 % 67 = 3, and here 3 -
        // 10 = -7 becomes 60 again.
        int d = j - k[i];
        if (d < 0) d += N;
        out.push_back(banKyTu[d]);
    }
    return out;
}

void SaveLoadData::SaveData(const std::string& varName, const std::string& data, bool MaHoa) {
    if (MaHoa && !keepGuarded) return;
    PlayerPrefs::SetString(varName, data);
    if (MaHoa) PlayerPrefs::SetString(varName + kTwinSuffix, MaHoaVigenere(data, khoaBiMat));
    if (depth_ == 0) PlayerPrefs::Save();
}

// With nested objects only the outermost one writes.
SaveLoadData::Together::~Together() {
    if (--depth_ == 0) PlayerPrefs::Save();
}

std::string SaveLoadData::LoadData(const std::string& varName, bool MaHoa) {
    std::string plain = PlayerPrefs::GetString(varName, "");
    if (!MaHoa) return plain;
    std::string copy = PlayerPrefs::GetString(varName + kTwinSuffix, "");
    if (plain.empty() || copy.empty()) return {};
    return GiaiMaVigenere(copy, khoaBiMat) == plain ? plain : std::string();
}

void SaveLoadData::DeleteVar(const std::string& varName) {
    if (!keepGuarded) return;
    PlayerPrefs::DeleteKey(varName);
    PlayerPrefs::DeleteKey(varName + kTwinSuffix);
    PlayerPrefs::Save();
}

}  // namespace qv
