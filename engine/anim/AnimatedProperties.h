#pragma once
// Values that a clip may drive on a component beyond its reflected fields,
// e.g. a renderer's material "_Color" for a fade. A component opts in by also
// deriving from this interface; return false for a property it does not have.
#include <string>

#include "engine/core/Math.h"

namespace qv {

class AnimatedProperties {
public:
    virtual ~AnimatedProperties() = default;
    virtual bool SetAnimatedFloat(const std::string& property, float value) {
        (void)property, (void)value;
        return false;
    }
    virtual bool SetAnimatedColor(const std::string& property, const Color& value) {
        (void)property, (void)value;
        return false;
    }
};

}  // namespace qv
