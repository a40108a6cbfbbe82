/*
 * Generates random players from a seed and writes them to a store in batches through the ordinary
 * post path. The store's limits are switched off first, and the first failed batch ends the run,
 * leaving earlier batches stored.
 */
#include "server/score/SyntheticPlayers.h"

#include <random>
#include <vector>

namespace qv::score {

std::string FillPlayers(ScoreStore& store, int64_t count, uint64_t seed) {
    static constexpr const char* kSyllables[] = {"ka", "ri", "mo",  "an", "le", "tu", "vi", "sha",
                                                 "no", "el", "dra", "zu", "pe", "or", "mi", "ja"};
    // The first countries are common, so country boards range from crowded to sparse.
    static constexpr const char* kCountries[] = {"US", "VN", "BR", "IN", "RU", "DE", "FR", "JP",
                                                 "KR", "ID", "MX", "TR", "GB", "ES", "IT", "PL",
                                                 "TH", "PH", "EG", "SA", "CN", "AR", "CA", "NG"};
    constexpr int64_t kBatch = 10000;
    std::mt19937_64 random(seed);
    // Scores average 20000, with many low ones and a few very high; the cap below bounds the tail.
    std::exponential_distribution<double> scores(1.0 / 20000.0);
    std::geometric_distribution<int> countryPick(0.18);
    std::vector<ScorePost> batch;
    std::vector<PostOutcome> outcomes;
    batch.reserve(kBatch);
    // Made-up players are not posts of anyone: no limit applies to them.
    store.SetLimits({0, 0, 120, 0});
    for (int64_t i = 0; i < count; ++i) {
        ScorePost p;
        p.idUser = "fill-" + std::to_string(i);
        int length = 2 + static_cast<int>(random() % 2);
        for (int k = 0; k < length; ++k) p.name += kSyllables[random() % 16];
        // Capitalises the first letter, which works because all syllables are lowercase ASCII.
        p.name[0] = static_cast<char>(p.name[0] - 'a' + 'A');
        p.avatar = random() % 3 == 0
                       ? "https://avatars.quorvane.example/" + std::to_string(i) + ".png"
                       : "Null";
        p.score = std::min<int64_t>(static_cast<int64_t>(scores(random)), 999'999'999);
        // Index 0 comes up 18% of the time and each next one 0.82 times as often. Picks past the
        // end all land on the last country, index 23.
        p.country = kCountries[std::min<int>(countryPick(random), 23)];
        if (random() % 4 == 0) {
            p.win = static_cast<int64_t>(random() % 200);
            p.lose = static_cast<int64_t>(random() % 200);
            p.fail = static_cast<int64_t>(random() % 20);
        }
        // Posts lie one second apart, so their times rise with the id.
        p.time = 1'700'000'000 + i;
        batch.push_back(std::move(p));
        // The second condition flushes the incomplete last batch: 25000 players go out as 10000,
        // 10000 and 5000.
        if (static_cast<int64_t>(batch.size()) == kBatch || i + 1 == count) {
            if (std::string error = store.WritePosts(batch, outcomes); !error.empty()) return error;
            batch.clear();
        }
    }
    return {};
}

}  // namespace qv::score
