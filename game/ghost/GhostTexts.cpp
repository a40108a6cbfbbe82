/*
 * Fills names and numbers into the ghost race's texts, cutting fractions off towards zero.
 */
#include "game/ghost/GhostTexts.h"

#include <cmath>

namespace qv::ghost {

namespace {

std::string Replace(std::string text, const std::string& mark, const std::string& value) {
    for (size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
    return text;
}

long Whole(float v) {
    return std::lround(std::trunc(v));
}

// Zero gets no sign, and a minus comes from to_string: 12 gives "+12", -3 gives "-3".
std::string Signed(long v) {
    return (v > 0 ? "+" : "") + std::to_string(v);
}

}  // namespace

std::string FillName(const std::string& text, const std::string& name) {
    return Replace(text, "@", name);
}

// The sign is dropped, as the sentence around the number tells who was ahead.
std::string FillMetres(const std::string& text, float metres) {
    return Replace(text, "?", std::to_string(Whole(std::fabs(metres))));
}

std::string SignedMetres(float metres) {
    return Signed(Whole(metres)) + " m";
}

std::string SignedScore(float score) {
    return Signed(Whole(score));
}

std::string ResultRow(const std::string& name, float metres, int score) {
    return name + "   " + std::to_string(Whole(metres)) + " m   " + std::to_string(score);
}

}  // namespace qv::ghost
