// The launch's country step against a real local HTTP server serving geocoding answers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/HttpSystem.h"
#include "engine/platform/Location.h"
#include "engine/platform/LoopbackServer.h"
#include "game/online/GetCountryPlayer.h"
#include "game/services/DebugLog.h"
#include "game/state/SaveLoadData.h"
#include "game/state/StatePrefsFixture.h"

using namespace qv;

namespace {

// A location service that starts after a few checks, or fails, or never starts.
class FakeLocation : public LocationBackend {
public:
    enum class Outcome { Fix, Fail, Hang } outcome = Outcome::Fix;
    // With 2, the first two status checks after a Start answer Initializing and the third gives
    // the outcome. Fail waits the same way; Hang ignores the number.
    int checksBeforeFix = 2;
    LocationData fix{48.8566f, 2.352222f};
    // Both add up over all launches of one test, so the tests compare them with each other instead
    // of with 1.
    int starts = 0, stops = 0;

    void Start() override {
        ++starts;
        // Starts the wait afresh, so each launch in a table of cases goes through Initializing
        // again.
        checks_ = 0;
        running_ = true;
    }
    void Stop() override {
        ++stops;
        running_ = false;
    }
    LocationStatus status() override {
        if (!running_) return LocationStatus::Stopped;
        if (outcome == Outcome::Hang || checks_++ < checksBeforeFix)
            return LocationStatus::Initializing;
        return outcome == Outcome::Fail ? LocationStatus::Failed : LocationStatus::Running;
    }
    LocationData lastData() override { return fix; }

private:
    int checks_ = 0;
    bool running_ = false;
};

// Each component carries a second type, "political", so a reader has to find "country" among
// several type elements.
std::string AddressPart(const char* longName, const char* shortName, const char* type) {
    return std::string("<address_component><long_name>") + longName + "</long_name><short_name>" +
           shortName + "</short_name><type>" + type + "</type><type>political</type>" +
           "</address_component>";
}

// The result is included whatever the status says, so a case with a bad status and a full address
// shows that the status alone rejects it.
std::string Answer(const std::string& status, const std::string& components) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GeocodeResponse><status>" + status +
           "</status><result><type>street_address</type><formatted_address>1 Rue X, Paris" +
           "</formatted_address>" + components + "</result></GeocodeResponse>";
}

// The country is fourth of five components. Taking the first or last short name instead would give
// "1" or "75001".
const std::string kParis =
    AddressPart("1", "1", "street_number") + AddressPart("Paris", "Paris", "locality") +
    AddressPart("Île-de-France", "IDF", "administrative_area_level_1") +
    AddressPart("France", "FR", "country") + AddressPart("75001", "75001", "postal_code");

class GetCountryPlayerTest : public StatePrefsFixture {
protected:
    // LC_ALL and LC_MESSAGES outrank LANG by the POSIX rules, so they are cleared to let the LANG
    // of each case decide on any machine.
    void SetUp() override {
        StatePrefsFixture::SetUp();
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::setenv("LANG", "C.UTF-8", 1);
        Location::SetBackend(&location);
        DebugLog::Clear();
    }
    void TearDown() override {
        // The backend points at a member of this fixture, so it is withdrawn before that member is
        // destroyed.
        Location::SetBackend(nullptr);
        StatePrefsFixture::TearDown();
    }

    // One launch with the geocoding service at `base` (empty: none); runs until the step ends.
    void RunLaunch(const std::string& base, bool allowLocation) {
        Location::SetEnabledByUser(allowLocation);
        World world;
        world.AddSystem<HttpSystem>();
        auto* country = world.CreateObject("GetCountryPlayer")->AddComponent<GetCountryPlayer>();
        country->linkGeocoding = base;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Game seconds pass quickly; the transfer gets real time to arrive.
        for (int frame = 0; frame < 2000 && std::chrono::steady_clock::now() < end; ++frame) {
            world.Step(0.25f);
            if (country->isDone()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::string Saved() { return SaveLoadData::LoadData("CodeCountry", true); }

    FakeLocation location;
};

}  // namespace

// With location refused, the language decides: English gives US. A real code saved earlier wins,
// so FR survives a German launch, while a saved "Null" counts as none and is replaced.
TEST_F(GetCountryPlayerTest, LanguageStepWithoutLocation) {
    struct Case {
        const char* language;
        const char* saved;  // before the launch; empty for none
        const char* locale;
        const char* expected;
    } cases[] = {
        {"English", "", "C.UTF-8", "US"},
        {"Czech", "", "C.UTF-8", "HK"},
        {"German", "FR", "de_DE.UTF-8", "FR"},
        {"English", "Null", "C.UTF-8", "US"},
        // No language from the locale, so no code: the locale's region stands in.
        {"", "", "ga_IE.UTF-8", "IE"},
        {"", "", "C", "Null"},
    };
    for (const Case& c : cases) {
        if (*c.language)
            SetLanguage(c.language);
        else
            Device::SetLanguageOverride("");  // the language comes from the locale
        ::setenv("LANG", c.locale, 1);
        // Cleared before the optional save, or the code from the previous case would count as
        // already saved.
        PlayerPrefs::DeleteAll();
        if (*c.saved) SaveLoadData::SaveData("CodeCountry", c.saved, true);
        RunLaunch("http://127.0.0.1:9/", false);
        EXPECT_EQ(Saved(), c.expected) << c.language << " " << c.saved;
    }
    // Covers all the launches above: without the user's permission the location service is not
    // even started.
    EXPECT_EQ(location.starts, 0);
}

// The language is German in each case, so DE means the answer was rejected and the language's code
// stayed, while FR means it was used. A lower-case "fr" is accepted and saved as FR.
TEST_F(GetCountryPlayerTest, PositionStepFollowsTheAnswer) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        const char* expected;
    } cases[] = {
        {"country after other components", 200, Answer("OK", kParis), "FR"},
        {"status not OK", 200, Answer("ZERO_RESULTS", kParis), "DE"},
        {"no country component", 200,
         Answer("OK", AddressPart("Paris", "Paris", "locality") +
                          AddressPart("Île-de-France", "IDF", "administrative_area_level_1")),
         "DE"},
        // Another component's short name is no country code.
        {"country without a short name", 200,
         Answer("OK", AddressPart("Paris", "PA", "locality") +
                          "<address_component><long_name>France</long_name><type>country</type>"
                          "</address_component>"),
         "DE"},
        {"code that is not two letters", 200, Answer("OK", AddressPart("X", "F<R", "country")),
         "DE"},
        {"lower-case code", 200, Answer("OK", AddressPart("France", "fr", "country")), "FR"},
        {"server error", 500, Answer("OK", kParis), "DE"},
        {"not XML", 200, "<html><body>busy", "DE"},
    };
    for (const Case& c : cases) {
        // Atomic because RunLaunch occupies the test's thread while the server's handler counts.
        std::atomic<int> requests{0};
        std::string path;
        test::LoopbackServer server([&](const test::LoopbackServer::Request& r) {
            ++requests;
            path = r.path;
            return test::LoopbackServer::Reply(c.status, c.body);
        });
        SetLanguage("German");
        PlayerPrefs::DeleteAll();
        RunLaunch(server.Url("/geo/"), true);
        EXPECT_EQ(Saved(), c.expected) << c.name;
        // Exactly one request, also after a server error or an unreadable body: a failed answer is
        // not asked for again.
        EXPECT_EQ(requests.load(), 1) << c.name;
        EXPECT_EQ(path, "/geo/maps/api/geocode/xml?latlng=48.8566,2.352222&sensor=true") << c.name;
        EXPECT_EQ(location.stops, location.starts) << c.name;
    }
}

TEST_F(GetCountryPlayerTest, NoFixOrNoTransferKeepsTheCode) {
    struct Case {
        const char* name;
        FakeLocation::Outcome outcome;
        bool serverUp;
    } cases[] = {
        {"location fails", FakeLocation::Outcome::Fail, true},
        {"location stays initialising", FakeLocation::Outcome::Hang, true},
        {"transfer error", FakeLocation::Outcome::Fix, false},
    };
    for (const Case& c : cases) {
        std::atomic<int> requests{0};
        // Declared outside the block so that the address outlives the server; the transfer error
        // case needs it once the port is closed.
        std::string base;
        {
            test::LoopbackServer server([&](const test::LoopbackServer::Request&) {
                ++requests;
                return test::LoopbackServer::Reply(200, Answer("OK", kParis));
            });
            base = server.Url("/");
            if (c.serverUp) {
                location.outcome = c.outcome;
                SetLanguage("English");
                PlayerPrefs::DeleteAll();
                RunLaunch(base, true);
            }
        }
        if (!c.serverUp) {  // nothing listens there any more: the connection is refused
            location.outcome = c.outcome;
            SetLanguage("English");
            PlayerPrefs::DeleteAll();
            RunLaunch(base, true);
        }
        // US is the code for English, so a launch that gets no position or no answer must leave
        // that code in place.
        EXPECT_EQ(Saved(), "US") << c.name;
        EXPECT_EQ(location.stops, location.starts) << c.name;
        // In these cases the server was up during the launch, so zero requests shows that nothing
        // is asked without a position.
        if (c.outcome != FakeLocation::Outcome::Fix) {
            EXPECT_EQ(requests.load(), 0) << c.name;
        }
    }
}

TEST(GetCountryPlayerAddress, GeneralFloatFormat) {
    EXPECT_EQ(GetCountryPlayer::GeocodeAddress("https://g.example/", 50.0755f, 14.4378f),
              "https://g.example/maps/api/geocode/xml?latlng=50.0755,14.4378&sensor=true");
    EXPECT_EQ(GetCountryPlayer::GeocodeAddress("h/", -33.86882f, 151.2093f),
              "h/maps/api/geocode/xml?latlng=-33.86882,151.2093&sensor=true");
}
