#pragma once
// A per-client allowance: `rate` a second, bursts up to two seconds' worth.
#include <algorithm>

namespace qv::rooms {

class TokenBucket {
public:
    TokenBucket(double rate = 0, double nowSeconds = 0)
        : rate_(rate), tokens_(rate * 2), last_(nowSeconds) {}
    bool Take(double amount, double nowSeconds) {
        tokens_ = std::min(rate_ * 2, tokens_ + (nowSeconds - last_) * rate_);
        last_ = nowSeconds;
        if (tokens_ < amount) return false;
        tokens_ -= amount;
        return true;
    }

private:
    double rate_;
    double tokens_;
    double last_;
};

}  // namespace qv::rooms
