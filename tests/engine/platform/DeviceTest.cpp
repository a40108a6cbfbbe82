/*
 * Checks the identifier an installation keeps on disk and the language it reports. The identifier
 * tests load from a directory, damage or block the device-id file there, load again, and compare
 * the result with what is left on disk. The language tests map locale names directly, then go
 * through the process environment and the override laid over it. Device is used only through
 * static calls, so what one test sets outlasts it unless it is put back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "TempDir.h"
#include "engine/platform/Device.h"

using namespace qv;
using qv::test::ReadWhole;
using qv::test::TempDir;
using qv::test::WriteWhole;

namespace {

// The length test alone would let any 32 characters through. Upper case fails here, so identifiers
// handed out must already be in lower case.
bool IsHexId(const std::string& s) {
    return s.size() == 32 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Sets locale variables for one test and puts the old ones back.
class DeviceLanguageEnv : public testing::Test {
protected:
    void SetUp() override {
        // Values are copied into strings before anything is unset, because the pointer from getenv
        // need not survive a change to the environment. A variable that was not set is not saved,
        // and so stays unset afterwards.
        for (const char* n : kNames)
            if (const char* v = std::getenv(n)) saved_.emplace_back(n, v);
        for (const char* n : kNames) ::unsetenv(n);
    }
    void TearDown() override {
        // Unsetting all of them first also removes variables the test added that had no earlier
        // value to restore.
        for (const char* n : kNames) ::unsetenv(n);
        for (auto& [n, v] : saved_) ::setenv(n.c_str(), v.c_str(), 1);
        // The override is held outside the fixture and wins over the environment, so leaving it
        // set would change later language results.
        Device::SetLanguageOverride("");
    }
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<std::string, std::string>> saved_;
};

}  // namespace

TEST(DeviceId, StableAcrossRestartsAndRenewedWhenDamaged) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(Device::Init(dir.path(), error)) << error;
    const std::string id = Device::UniqueIdentifier();
    EXPECT_TRUE(IsHexId(id)) << id;
    EXPECT_EQ(ReadWhole(dir / "device-id"), id + "\n");

    // A second Init on the same directory stands in for a restart: the id must come from the file,
    // not be generated again.
    ASSERT_TRUE(Device::Init(dir.path(), error));
    EXPECT_EQ(Device::UniqueIdentifier(), id);

    TempDir other;
    EXPECT_NE(Device::LoadOrCreateId(other.path(), error), id);

    WriteWhole(dir / "device-id", "not an id\n");
    testing::internal::CaptureStderr();
    const std::string fresh = Device::LoadOrCreateId(dir.path(), error);
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(IsHexId(fresh));
    EXPECT_NE(fresh, id);
    // Getting the same id twice shows that the replacement was written to disk and not just
    // returned.
    EXPECT_EQ(Device::LoadOrCreateId(dir.path(), error), fresh);
    // The damaged file is kept aside next to the new one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST(DeviceId, ReadsWhatEditorsAndCopiesLeave) {
    const std::string id = "0123456789abcdef0123456789abcdef";
    // Case is folded, and a byte order mark, leading blanks and anything after the first word are
    // dropped. The word must then be exactly 32 hex digits: 33 are refused, not cut to fit, and a
    // refusal gives an empty string.
    const std::pair<std::string, std::string> table[] = {
        {id + "\n", id},
        {"0123456789ABCDEF0123456789ABCDEF", id},
        {"\xEF\xBB\xBF" + id + "\r\n", id},
        {"\n  " + id + "\nleft over\n", id},
        {id + " # mine", id},
        {id + "0", ""},  // 33 digits: not ours
        {id.substr(0, 31), ""},
        {"g" + id.substr(1), ""},
        {"", ""},
    };
    for (const auto& [text, expected] : table) EXPECT_EQ(Device::ReadId(text), expected) << text;
}

TEST(DeviceId, UnwritableDirectoryStillGivesAnIdForTheSession) {
    std::string error;
    const std::string id = Device::LoadOrCreateId("/nonexistent/quorvane-test", error);
    EXPECT_TRUE(IsHexId(id));
    EXPECT_NE(error, "");
}

TEST(DeviceId, UnreadableIdFileLeavesItAloneAndStillStarts) {
    TempDir dir;
    // A directory under the file's name cannot be read or overwritten as a file, even by root,
    // whom permission bits would not stop.
    std::filesystem::create_directory(dir / "device-id");
    std::string error;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Device::Init(dir.path(), error));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("will not be saved"), std::string::npos);
    EXPECT_TRUE(IsHexId(Device::UniqueIdentifier()));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "device-id"));
}

TEST(DeviceLanguage, FromLocaleNames) {
    // The encoding after the dot and the modifier after the @ do not affect the result. Chinese is
    // split by region or script, so CN and SG give Simplified, TW, HK and Hant give Traditional,
    // and a bare zh stays undecided.
    const std::pair<const char*, const char*> table[] = {
        {"ru_RU.UTF-8", "Russian"},
        {"en_US.UTF-8", "English"},
        {"fr_CA", "French"},
        {"de_DE@euro", "German"},
        {"es_ES.ISO-8859-1", "Spanish"},
        {"pt_BR.UTF-8", "Portuguese"},
        {"ja_JP.eucJP", "Japanese"},
        {"ko_KR.UTF-8", "Korean"},
        {"ar_EG.UTF-8", "Arabic"},
        {"vi_VN", "Vietnamese"},
        {"cs_CZ", "Czech"},
        {"nb_NO.UTF-8", "Norwegian"},
        {"sr_RS@latin", "Serbo-Croatian"},
        {"zh_CN.UTF-8", "Chinese Simplified"},
        {"zh_SG", "Chinese Simplified"},
        {"zh_TW.UTF-8", "Chinese Traditional"},
        {"zh_HK", "Chinese Traditional"},
        {"zh-Hant", "Chinese Traditional"},
        {"zh", "Chinese"},
        {"C", "Unknown"},
        {"POSIX", "Unknown"},
        {"C.UTF-8", "Unknown"},
        {"", "Unknown"},
        {"xx_YY", "Unknown"},
    };
    for (const auto& [locale, language] : table)
        EXPECT_EQ(Device::LanguageFromLocale(locale), language) << locale;
}

TEST_F(DeviceLanguageEnv, EnvironmentOrderAndOverride) {
    // Each step below adds a stronger variable while the weaker ones stay set, so a changed answer
    // proves the order LC_ALL, LC_MESSAGES, LANG.
    EXPECT_EQ(Device::SystemLanguage(), "Unknown");
    ::setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(Device::SystemLanguage(), "German");
    ::setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
    EXPECT_EQ(Device::SystemLanguage(), "French");
    ::setenv("LC_ALL", "", 1);  // empty means unset
    EXPECT_EQ(Device::SystemLanguage(), "French");
    ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(Device::SystemLanguage(), "Japanese");

    EXPECT_TRUE(Device::SetLanguageOverride("Korean"));
    EXPECT_EQ(Device::SystemLanguage(), "Korean");
    EXPECT_TRUE(Device::SetLanguageOverride("chinese-traditional"));
    EXPECT_EQ(Device::SystemLanguage(), "Chinese Traditional");
    EXPECT_TRUE(Device::SetLanguageOverride("ru_RU"));
    EXPECT_EQ(Device::SystemLanguage(), "Russian");
    // A refused name still replaces the previous override: the answer becomes Unknown, neither the
    // earlier Russian nor the Japanese of the environment.
    EXPECT_FALSE(Device::SetLanguageOverride("Klingon"));
    EXPECT_EQ(Device::SystemLanguage(), "Unknown");
    EXPECT_TRUE(Device::SetLanguageOverride(""));
    EXPECT_EQ(Device::SystemLanguage(), "Japanese");
}
