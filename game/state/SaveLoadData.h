#pragma once
// The guarded road to preference storage: every value is stored in the clear
// and, under its key + "mh", enciphered with a key taken from the device, so a
// value edited by hand or copied from another device reads as empty.
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class SaveLoadData {
public:
    SaveLoadData() = delete;

    // Replaced by Modules::LoadDataSave with the start of the device identifier.
    inline static std::string khoaBiMat = "Qv2k7R";
    // False while the device identifier lasts for one session: guarded values written under
    // its key would replace the progress the real identifier still unlocks.
    inline static bool keepGuarded = true;
    // The cipher alphabet; the same order must be used for writing and reading.
    static constexpr std::string_view banKyTu =
        "ckmBLxP,CqZVDTIsKuNFHOztwpAUg.4j nhf2W3Jo59S-6aR8bivMQYeG7lX0;dyE1r";
    static constexpr int N = static_cast<int>(banKyTu.size());

    static void SaveData(const std::string& varName, const std::string& data, bool MaHoa);
    // Values saved while one lives reach the disk in one write when it ends, so a quit
    // keeps all of them or none (a milestone's coins with its "paid" mark).
    class Together {
    public:
        Together() { ++depth_; }
        ~Together();
        Together(const Together&) = delete;
        Together& operator=(const Together&) = delete;
    };
    static std::string LoadData(const std::string& varName, bool MaHoa);
    static void DeleteVar(const std::string& varName);

private:
    inline static int depth_ = 0;

public:
    static std::string MaHoaVigenere(std::string_view banro, std::string_view khoa);
    static std::string GiaiMaVigenere(std::string_view banma, std::string_view khoa);
    static std::vector<int> ViTriPhanTuKhoa(std::string_view chuoi, std::string_view khoa);
};

}  // namespace qv
