#pragma once
// The player's two-letter country code, decided once per launch: from the
// device's language while none is saved, then from the device's position
// through a reverse-geocoding service when the player allows location. The
// language table also picks the first-launch language (AllLanguages::listLangShort).
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace qv {

class GetCountryPlayer : public Component {
    QV_COMPONENT(GetCountryPlayer)
public:
    // Device system language, by its English name ("English", "Chinese Simplified",
    // "Serbo-Croatian", "Unknown" for an undetermined one), to the code shared with the
    // score server. The odd codes (Czech "HK", Greek "JR" ...) are the server's keys.
    static const std::map<std::string, std::string, std::less<>> COUTRY_CODES;

    std::string nameVarCodeCountry = "CodeCountry";
    // The geocoding service's base address, ending in "/"; empty skips the position step.
    std::string linkGeocoding = GeocodingBase();
    // An access key the service may want; sent, never logged.
    std::string keyGeocoding = GeocodingKey();
    int maxWaitLocation = 20;  // one-second checks while the location service starts

    template <class V>
    void Reflect(V& v) {
        v("nameVarCodeCountry", nameVarCodeCountry)("linkGeocoding", linkGeocoding)(
            "keyGeocoding", keyGeocoding)("maxWaitLocation", maxWaitLocation);
    }

    // The table's code, or "Null" for a language it lacks.
    static std::string ToCountryCode(std::string_view language);

    // The settings the game starts with (its command line).
    static std::string& GeocodingBase();
    static std::string& GeocodingKey();

    // The request for a position: base + "maps/api/geocode/xml?latlng=LAT,LNG&sensor=true".
    static std::string GeocodeAddress(const std::string& base, float latitude, float longitude);
    // The country of a geocoding answer: the two-letter short name of the first result's
    // component typed "country"; nothing for any other answer.
    static std::optional<std::string> CountryOfAnswer(std::string_view xml);

    void Start() override;
    // The language step; also what a launch without location leaves.
    void SaveLanguageCountry();
    bool isDone() const { return done_; }

private:
    bool done_ = false;
    Sequence Detect();
    Sequence LookUpPosition();
};

}  // namespace qv
