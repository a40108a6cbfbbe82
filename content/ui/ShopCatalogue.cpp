/*
 * Turns the shop's JSON table into a ShopCatalogue and keeps one shared copy for the program. Each
 * section reader checks its own part of the document, writes into a scratch catalogue and notes
 * faults in a common Reader instead of stopping at the first. The scratch copy replaces the
 * caller's catalogue only when no fault was noted, so a failed load leaves the earlier values or
 * the built-in defaults in force. The shared copy is loaded on first use unless
 * LoadCurrentShopCatalogue was called before.
 */
#include "content/ui/ShopCatalogue.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace qv {

using json = nlohmann::json;

namespace {

// Also the limit for mystery box amounts. It fits an int, so the narrowing cast at the end of
// Reader::Int loses nothing.
constexpr int kMaxPrice = 100000000;

// Collects faults across all sections, so a designer sees them together after one load.
struct Reader {
    std::string path;
    std::vector<std::string> problems;

    void Problem(const std::string& where, const std::string& what) {
        problems.push_back(path + ": " + where + ": " + what);
    }
    // A whole number in [lo, hi] under key, or fallback with a problem noted.
    int Int(const json& j, const char* key, const std::string& where, int lo, int hi) {
        // Every failure returns lo, a value inside the allowed range, so callers can use the
        // result as an array index without checking it again.
        if (!j.is_object() || !j.contains(key)) {
            Problem(where, std::string("\"") + key + "\" is missing");
            return lo;
        }
        const json& v = j[key];
        // A number written as 5.0 is refused too, because the parser stores it as floating point.
        if (!v.is_number_integer()) {
            Problem(where, std::string("\"") + key + "\" must be a whole number");
            return lo;
        }
        // Read as 64 bits before the range check, so 3000000000 is reported as too large instead
        // of wrapping into an int.
        const long long n = v.get<long long>();
        if (n < lo || n > hi) {
            Problem(where, std::string("\"") + key + "\" must be from " + std::to_string(lo) +
                               " to " + std::to_string(hi));
            return lo;
        }
        return static_cast<int>(n);
    }
};

// The length is tested first so that the three indexes exist. "007" passes; "07" and "12a" do not.
// The casts are needed because isdigit is undefined for negative char values.
bool IsCode(const std::string& s) {
    return s.size() == 3 && std::isdigit(static_cast<unsigned char>(s[0])) &&
           std::isdigit(static_cast<unsigned char>(s[1])) &&
           std::isdigit(static_cast<unsigned char>(s[2]));
}

void ReadSingleUse(Reader& r, const json& doc, ShopCatalogue& out) {
    // A missing key becomes a null value, which fails the list test below and gets the same
    // message as a wrong type. The contains check must stay, as a const json may not be indexed
    // with an absent key.
    const json& list = doc.contains("singleUse") ? doc["singleUse"] : json();
    if (!list.is_array()) return r.Problem("singleUse", "must be a list of items");
    // Six slots let codes 2 to 5 index directly; 0 and 1 stay unused.
    bool seen[6] = {};
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = "singleUse[" + std::to_string(i) + "]";
        // An unreadable code comes back as 2, so one bad entry may also be reported as a duplicate
        // of item 2.
        const int code = r.Int(list[i], "code", where, 2, 5);
        const int price = r.Int(list[i], "price", where, 1, kMaxPrice);
        if (seen[code]) r.Problem(where, "item code " + std::to_string(code) + " is listed twice");
        seen[code] = true;
        switch (code) {
            case 2:
                out.priceHoverboard = price;
                break;
            case 3:
                out.priceMysteryBox = price;
                break;
            case 4:
                out.priceHeadStart = price;
                break;
            // Only code 5 gets here, since Int returns nothing outside 2 to 5.
            default:
                out.priceScoreBooster = price;
                break;
        }
    }
    for (int code = 2; code <= 5; ++code)
        if (!seen[code]) r.Problem("singleUse", "no price for item code " + std::to_string(code));
}

void ReadMysteryBox(Reader& r, const json& doc, ShopCatalogue& out) {
    const json& list = doc.contains("mysteryBox") ? doc["mysteryBox"] : json();
    if (!list.is_array()) return r.Problem("mysteryBox", "must be a list of rewards");
    bool seen[5] = {};
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = "mysteryBox[" + std::to_string(i) + "]";
        const int kind = r.Int(list[i], "kind", where, 0, 4);
        const int lo = r.Int(list[i], "min", where, 1, kMaxPrice);
        const int hi = r.Int(list[i], "max", where, 1, kMaxPrice);
        // Equal values are allowed and give a fixed amount. A missing "max" reads as 1, so it can
        // raise this message as well when "min" is larger.
        if (hi < lo) r.Problem(where, "\"max\" is below \"min\"");
        if (seen[kind])
            r.Problem(where, "reward kind " + std::to_string(kind) + " is listed twice");
        seen[kind] = true;
        // x holds the smallest amount and y the largest.
        out.boxAmount[kind] = {static_cast<float>(lo), static_cast<float>(hi)};
    }
    for (int kind = 0; kind < 5; ++kind)
        if (!seen[kind])
            r.Problem("mysteryBox", "no amounts for reward kind " + std::to_string(kind));
}

void ReadFreeRewards(Reader& r, const json& doc, ShopCatalogue& out) {
    const json& free = doc.contains("freeRewards") ? doc["freeRewards"] : json();
    if (!free.is_object()) return r.Problem("freeRewards", "must be an object");
    // One week in seconds, 604800.
    constexpr int kWeek = 7 * 24 * 3600;
    out.keysCooldownSeconds = r.Int(free, "keysCooldownSeconds", "freeRewards", 1, kWeek);
    out.hoverboardsCooldownSeconds =
        r.Int(free, "hoverboardsCooldownSeconds", "freeRewards", 1, kWeek);
}

void ReadSales(Reader& r, const json& doc, ShopCatalogue& out) {
    // Sales are optional: unlike the other sections, leaving this one out is no fault and gives an
    // empty list.
    if (!doc.contains("sales")) return;
    const json& list = doc["sales"];
    if (!list.is_array()) return r.Problem("sales", "must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = "sales[" + std::to_string(i) + "]";
        const json& e = list[i];
        ShopSale sale;
        // An entry with both keys counts as a hoverboard, and its "character" is not looked at.
        sale.hoverboard = e.is_object() && e.contains("hoverboard");
        const char* key = sale.hoverboard ? "hoverboard" : "character";
        if (!e.is_object() || !e.contains(key) || !e[key].is_string() ||
            !IsCode(e[key].get<std::string>())) {
            r.Problem(where, "needs a three-digit \"character\" or \"hoverboard\" code");
            continue;
        }
        sale.code = e[key].get<std::string>();
        // Zero is accepted here, while single-use prices start at 1.
        sale.price = r.Int(e, "price", where, 0, kMaxPrice);
        out.sales.push_back(sale);
    }
}

struct Current {
    ShopCatalogue catalogue;
    // Set even when the load fails, so CurrentShopCatalogue does not read a bad file again on each
    // call.
    bool tried = false;
};

Current& TheCurrent() {
    static Current current;
    return current;
}

}  // namespace

// An unknown code gives 0, which no loaded single-use price can be.
int ShopCatalogue::PriceOf(int itemCode) const {
    switch (itemCode) {
        case 2:
            return priceHoverboard;
        case 3:
            return priceMysteryBox;
        case 4:
            return priceHeadStart;
        case 5:
            return priceScoreBooster;
        default:
            return 0;
    }
}

std::string ShopCataloguePath() {
#ifdef QV_ASSET_DIR
    return std::string(QV_ASSET_DIR) + "/shop/catalogue.json";
#else
    // Relative, so it depends on the directory the program is started from.
    return "assets/shop/catalogue.json";
#endif
}

bool LoadShopCatalogue(const std::string& path, ShopCatalogue& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open (" + std::strerror(errno) + ")";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    json doc;
    try {
        doc = json::parse(text.str());
    } catch (const json::parse_error& e) {
        error = path + ": not valid JSON: " + e.what();
        return false;
    }
    if (!doc.is_object()) {
        error = path + ": must hold an object";
        return false;
    }
    Reader r{path, {}};
    // Filled in place of out, so that a half-read table never reaches the caller.
    ShopCatalogue read;
    ReadSingleUse(r, doc, read);
    ReadMysteryBox(r, doc, read);
    ReadFreeRewards(r, doc, read);
    ReadSales(r, doc, read);
    if (!r.problems.empty()) {
        error.clear();
        // At most 20 messages are joined, one per line, to keep the report readable for a badly
        // broken file.
        for (size_t i = 0; i < r.problems.size() && i < 20; ++i)
            error += (i ? "\n" : "") + r.problems[i];
        return false;
    }
    out = std::move(read);
    return true;
}

std::string LoadCurrentShopCatalogue() {
    Current& c = TheCurrent();
    c.tried = true;
    std::string error;
    if (!LoadShopCatalogue(ShopCataloguePath(), c.catalogue, error)) return error;
    return {};
}

const ShopCatalogue& CurrentShopCatalogue() {
    Current& c = TheCurrent();
    // A failed first load is printed once, and the default prices are then served.
    if (!c.tried)
        if (std::string error = LoadCurrentShopCatalogue(); !error.empty())
            std::fprintf(stderr, "quorvane: shop: %s\n", error.c_str());
    return c.catalogue;
}

}  // namespace qv
