#pragma once

namespace qv {

// The side on which a contact touched the hero; top is never produced.
enum class TypeCollider {
    top = 0,
    bottom = 1,
    right = 2,
    left = 3,
    front = 4,
    slower = 5,
};

}  // namespace qv
