#include "game/state/SaveLoadData.h"

#include <gtest/gtest.h>

#include "engine/platform/PlayerPrefs.h"
#include "game/state/StatePrefsFixture.h"

namespace qv {
namespace {

using S = SaveLoadData;

int T(char c) {
    return static_cast<int>(S::banKyTu.find(c));
}

class SaveLoadDataTest : public StatePrefsFixture {
protected:
    void SetUp() override {
        StatePrefsFixture::SetUp();
        S::khoaBiMat = "Ab3x9";
    }
};

TEST_F(SaveLoadDataTest, GuardedValueRoundTripsAndRejectsHandEdits) {
    S::SaveData("SaveCoin", "1234", true);
    EXPECT_EQ(S::LoadData("SaveCoin", true), "1234");
    EXPECT_FALSE(PlayerPrefs::GetString("SaveCoinmh", "").empty());

    PlayerPrefs::SetString("SaveCoin", "9999");
    EXPECT_EQ(S::LoadData("SaveCoin", true), "");
    // Without the guard the clear copy is returned unchecked.
    EXPECT_EQ(S::LoadData("SaveCoin", false), "9999");
}

TEST_F(SaveLoadDataTest, MissingOrForeignTwinReadsEmpty) {
    S::SaveData("A", "500", true);
    PlayerPrefs::DeleteKey("Amh");
    EXPECT_EQ(S::LoadData("A", true), "");

    S::SaveData("B", "500", true);
    PlayerPrefs::SetString("Bmh", "garbage!");
    EXPECT_EQ(S::LoadData("B", true), "");

    // Written on another device, i.e. under another key.
    S::khoaBiMat = "Zz0q1";
    S::SaveData("C", "500", true);
    S::khoaBiMat = "Ab3x9";
    EXPECT_EQ(S::LoadData("C", true), "");
}

TEST_F(SaveLoadDataTest, EmptyAndOutOfTableValuesReadEmpty) {
    S::SaveData("E", "", true);
    EXPECT_TRUE(PlayerPrefs::HasKey("E"));
    EXPECT_EQ(PlayerPrefs::GetString("Emh", "x"), "");
    EXPECT_EQ(S::LoadData("E", true), "");

    S::SaveData("Name", "Zoë", true);
    EXPECT_EQ(PlayerPrefs::GetString("Name", ""), "Zoë");
    EXPECT_EQ(S::LoadData("Name", true), "");
    S::SaveData("Bang", "a!b", true);
    EXPECT_EQ(S::LoadData("Bang", true), "");
}

TEST_F(SaveLoadDataTest, DeleteVarRemovesBothCopies) {
    S::SaveData("K", "77", true);
    S::DeleteVar("K");
    EXPECT_FALSE(PlayerPrefs::HasKey("K"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Kmh"));
    EXPECT_EQ(S::LoadData("K", true), "");
}

TEST_F(SaveLoadDataTest, KeyStreamStretchesTheKey) {
    // Longer key: cut to the text's length.
    EXPECT_EQ(S::ViTriPhanTuKhoa("abc", "WXYZ12"), (std::vector<int>{T('W'), T('X'), T('Y')}));
    // Five-character key on twelve characters: twice, then its first two.
    std::vector<int> expect;
    for (char c : std::string("k3Y9-k3Y9-k3")) expect.push_back(T(c));
    EXPECT_EQ(S::ViTriPhanTuKhoa("0123456789ab", "k3Y9-"), expect);
    // Key characters outside the table are dropped and the stream closes up.
    EXPECT_EQ(S::ViTriPhanTuKhoa("abcd", "a!b!"), (std::vector<int>{T('a'), T('b'), 0, 0}));
    // An empty key gives a stream of zeros instead of dividing by zero.
    EXPECT_EQ(S::ViTriPhanTuKhoa("abc", ""), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(S::ViTriPhanTuKhoa("", "key").empty());
}

TEST_F(SaveLoadDataTest, CipherShiftsByTheKeyAndWrapsBelowZero) {
    const char key = S::banKyTu[5];
    EXPECT_EQ(S::MaHoaVigenere(std::string(1, S::banKyTu[S::N - 3]), std::string(1, key)),
              std::string(1, S::banKyTu[2]));
    EXPECT_EQ(S::GiaiMaVigenere(std::string(1, S::banKyTu[0]), std::string(1, key)),
              std::string(1, S::banKyTu[S::N - 5]));
}

TEST_F(SaveLoadDataTest, DecipherInvertsEncipherOverTheWholeTable) {
    const std::string all(S::banKyTu);
    for (const char* key : {"Ab3x9", "z", "0;-,. LongerThanSomeValues", ""}) {
        EXPECT_EQ(S::GiaiMaVigenere(S::MaHoaVigenere(all, key), key), all) << key;
        EXPECT_EQ(S::GiaiMaVigenere(S::MaHoaVigenere("A00;B12;-2500", key), key), "A00;B12;-2500");
    }
    // Characters outside the table are left out of the enciphered copy.
    std::string enc = S::MaHoaVigenere(
        "a\xc3\xa9"
        "b",
        "Ab3x9");
    EXPECT_EQ(enc.size(), 2u);
}

}  // namespace
}  // namespace qv
