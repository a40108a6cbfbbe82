/*
 * Folds four data files into one 64-bit value on the first call and returns that stored value from
 * then on, so later edits to the files don't change it.
 */
#include "content/scenes/ContentHash.h"

#include <fstream>
#include <iterator>
#include <string>

namespace qv {

uint64_t ContentHash() {
    static const uint64_t hash = [] {
        // FNV-1a over each file's name and bytes, in a fixed order.
        uint64_t h = 14695981039346656037ull;
        auto feed = [&](const std::string& bytes) {
            for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
        };
        for (const char* name : {"track/segments.json", "track/scenes.json", "track/looks.json",
                                 "shop/catalogue.json"}) {
            std::ifstream f(std::string(QV_ASSET_DIR) + "/" + name, std::ios::binary);
            feed(name);
            // A file that cannot be opened adds no bytes, leaving just its name in the hash.
            feed(std::string(std::istreambuf_iterator<char>(f), {}));
        }
        return h;
    }();
    return hash;
}

}  // namespace qv
