/*
 * Scans label texts for colour tags with one walker, WalkTags, which passes opening and closing
 * tags to a callback in text order. ColorTagsOf collects them and ColorTagsBalanced counts the
 * nesting, so both share one idea of what a tag is.
 */
#include "game/localization/ColorMarkup.h"

namespace qv {

namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

// Walks the tags; returns false at the first malformed one.
template <class OnTag>
bool WalkTags(std::string_view text, OnTag onTag) {
    size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        std::string_view rest = text.substr(at);
        if (rest.starts_with(kClose)) {
            onTag(rest.substr(0, kClose.size()), false);
            at += kClose.size();
        } else if (rest.starts_with(kOpen)) {
            size_t end = rest.find('>');
            // In "<color=>" the '>' sits at index 7, the length of kOpen, so a tag without a value
            // is malformed.
            if (end == std::string_view::npos || end == kOpen.size()) return false;
            std::string_view value = rest.substr(kOpen.size(), end - kOpen.size());
            if (value.find_first_of("< \n") != std::string_view::npos) return false;
            onTag(rest.substr(0, end + 1), true);
            at += end + 1;
        } else {
            ++at;  // a plain '<' in the text
        }
    }
    return true;
}

}  // namespace

std::vector<std::string> ColorTagsOf(std::string_view text) {
    std::vector<std::string> tags;
    // The result is ignored, so the tags before a malformed one are still returned.
    WalkTags(text, [&](std::string_view tag, bool) { tags.emplace_back(tag); });
    return tags;
}

bool ColorTagsBalanced(std::string_view text) {
    int depth = 0;
    bool spare = false;
    bool wellFormed = WalkTags(text, [&](std::string_view, bool opening) {
        if (opening) {
            ++depth;
        } else if (depth == 0) {
            // depth stays 0 for a closing tag with nothing open, so this flag is what makes a lone
            // "</color>" fail.
            spare = true;
        } else {
            --depth;
        }
    });
    return wellFormed && !spare && depth == 0;
}

}  // namespace qv
