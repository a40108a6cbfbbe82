/*
 * Settles the country code saved for the player. The language step runs first and stores a code
 * without waiting on anything; the position step then locates the device, asks the geocoding
 * service and overwrites that code if the answer names a country. A failure along the way leaves
 * the earlier code standing, and the sequence is marked done either way.
 */
#include "game/online/GetCountryPlayer.h"

#include <pugixml.hpp>

#include <cctype>
#include <charconv>
#include <cstdio>

#include "engine/platform/Device.h"
#include "engine/platform/HttpSystem.h"
#include "engine/platform/Location.h"
#include "game/online/LocaleCountry.h"
#include "game/services/DebugLog.h"
#include "game/state/SaveLoadData.h"

namespace qv {

namespace {

// Writes at most seven significant digits without trailing zeros, so 10.5 becomes "10.5"; the
// decimal mark must be a dot, because a comma separates the two coordinates in the address.
std::string GeneralFloat(float value) {
    char buf[32];
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
#else
    // A C++ library without float to_chars (the web build's): %g is the same form,
    // and the game never changes the C locale.
    int n = std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string("0");
#endif
}

bool IsNoCountry(const std::string& code) {
    // "Null" is the table's code for an unknown language; counting it as none lets a later launch
    // try again.
    return code.empty() || code == "Null";
}

}  // namespace

const std::map<std::string, std::string, std::less<>> GetCountryPlayer::COUTRY_CODES{
    {"Afrikaans", "ZA"},
    {"Arabic", "SA"},
    {"Basque", "US"},
    {"Belarusian", "BY"},
    {"Bulgarian", "BJ"},
    {"Catalan", "ES"},
    {"Chinese", "CN"},
    {"Czech", "HK"},
    {"Danish", "DK"},
    {"Dutch", "BE"},
    {"English", "US"},
    {"Estonian", "EE"},
    {"Chinese Simplified", "CN"},
    {"Chinese Traditional", "CN"},
    {"Faroese", "FU"},
    {"Finnish", "FI"},
    {"French", "FR"},
    {"German", "DE"},
    {"Greek", "JR"},
    {"Hebrew", "IL"},
    {"Hungarian", "HU"},
    {"Icelandic", "IS"},
    {"Indonesian", "ID"},
    {"Italian", "IT"},
    {"Japanese", "JP"},
    {"Korean", "KR"},
    {"Latvian", "LV"},
    {"Lithuanian", "LT"},
    {"Norwegian", "NO"},
    {"Polish", "PL"},
    {"Portuguese", "PT"},
    {"Romanian", "RO"},
    {"Russian", "RU"},
    {"Serbo-Croatian", "SP"},
    {"Slovak", "SK"},
    {"Slovenian", "SI"},
    {"Spanish", "ES"},
    {"Swedish", "SE"},
    {"Thai", "TH"},
    {"Turkish", "TR"},
    {"Ukrainian", "UA"},
    {"Vietnamese", "VN"},
    {"Unknown", "Null"},
};

std::string GetCountryPlayer::ToCountryCode(std::string_view language) {
    auto it = COUTRY_CODES.find(language);
    // The "Unknown" row must stay in the table: its lookup is dereferenced without a check.
    return it != COUTRY_CODES.end() ? it->second : COUTRY_CODES.find("Unknown")->second;
}

}  // namespace qv

namespace qv {

// The component's member initialiser copies this value, so it has to be set before the component
// is created; a later change does not reach an existing one.
std::string& GetCountryPlayer::GeocodingBase() {
    static std::string base;
    return base;
}

std::string& GetCountryPlayer::GeocodingKey() {
    static std::string key;
    return key;
}

std::string GetCountryPlayer::GeocodeAddress(const std::string& base, float latitude,
                                             float longitude) {
    return base + "maps/api/geocode/xml?latlng=" + GeneralFloat(latitude) + "," +
           GeneralFloat(longitude) + "&sensor=true";
}

std::optional<std::string> GetCountryPlayer::CountryOfAnswer(std::string_view xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return std::nullopt;
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.child("status").text().get()) != "OK") return std::nullopt;
    for (pugi::xml_node part : root.child("result").children("address_component")) {
        // The code is the country component's own short name, never an earlier one's.
        std::string code;
        // Both fields are gathered before deciding, since the type may come before or after the
        // short name, and one component may carry several types.
        bool country = false;
        for (pugi::xml_node field : part.children()) {
            std::string_view name = field.name();
            if (name == "short_name")
                code = field.text().get();
            else if (name == "type" && std::string_view(field.text().get()) == "country")
                country = true;
        }
        if (!country) continue;
        // Score posts carry it: anything but two letters would have them refused.
        if (code.size() != 2 || !std::isalpha(static_cast<unsigned char>(code[0])) ||
            !std::isalpha(static_cast<unsigned char>(code[1])))
            return std::nullopt;
        // Brings the code to the capitals the table uses: "vn" becomes "VN".
        for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return code;
    }
    return std::nullopt;
}

void GetCountryPlayer::Start() {
    StartSequence(Detect());
}

void GetCountryPlayer::SaveLanguageCountry() {
    // A code saved earlier, perhaps from a position, is not replaced by the language's guess.
    if (!IsNoCountry(SaveLoadData::LoadData(nameVarCodeCountry, true))) return;
    std::string code = ToCountryCode(Device::SystemLanguage());
    // A desktop's locale names a region where the language does not ("es_MX", "C" aside).
    if (IsNoCountry(code)) {
        std::string region = LocaleRegion();
        if (!region.empty()) code = region;
    }
    SaveLoadData::SaveData(nameVarCodeCountry, code, true);
}

Sequence GetCountryPlayer::Detect() {
    SaveLanguageCountry();
    if (Location::isEnabledByUser() && !linkGeocoding.empty()) co_await LookUpPosition();
    // Set whether or not the position was found, so isDone means finished, not that a country is
    // known.
    done_ = true;
}

Sequence GetCountryPlayer::LookUpPosition() {
    Location::Start();
    // Waits at most maxWaitLocation seconds, 20 by default; a service still initialising after
    // that is treated like a failed one.
    for (int i = 0; i < maxWaitLocation && Location::status() == LocationStatus::Initializing; ++i)
        co_await WaitSecondsRealtime(1);
    const LocationStatus status = Location::status();
    if (status == LocationStatus::Initializing || status == LocationStatus::Failed) {
        Location::Stop();
        co_return;
    }
    // The position is read before the service is stopped, and the service is stopped before the
    // slower web request begins.
    const LocationData where = Location::lastData();
    Location::Stop();

    std::string address = GeocodeAddress(linkGeocoding, where.latitude, where.longitude);
    DebugLog::Write(address);
    // Added only after the address is logged; moving this up would write the key to the log.
    if (!keyGeocoding.empty()) address += "&key=" + HttpForm::Escape(keyGeocoding);
    std::shared_ptr<HttpRequest> request = Http::Get(address);
    co_await WaitForRequest(request);
    if (!request || !request->error().empty()) co_return;
    if (std::optional<std::string> code = CountryOfAnswer(request->text()))
        SaveLoadData::SaveData(nameVarCodeCountry, *code, true);
}

}  // namespace qv
