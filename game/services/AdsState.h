#pragma once

namespace qv {

// Where each kind of advertisement stands. Created is never entered.
enum class AdsState { None = 0, Created = 1, Loading = 2, Loaded = 3, Error = 4 };

}  // namespace qv
