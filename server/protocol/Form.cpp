/*
 * Converts between an ordered list of name/value fields and the text of a URL-encoded body. Encode
 * and Decode split the work the same way: the separators '&' and '=' are handled on the raw text,
 * while names and values pass through UrlEncode or UrlDecode one by one. An escaped '&' inside a
 * value therefore can't be taken for a separator.
 */
#include "server/protocol/Form.h"

namespace qv::protocol {

static bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string UrlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The unsigned type matters: bytes from 0x80 up would be negative as signed chars and give a
    // bad index into kHex. Byte 0xC3 becomes "%C3".
    for (unsigned char c : text) {
        if (IsUnreserved(c)) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::optional<std::string> UrlDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both hex digits must lie inside the text: "%41" passes with i = 0 and size 3, "%4"
            // does not.
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

Form& Form::Add(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
    return *this;
}

std::string Form::Encode() const {
    std::string out;
    for (const auto& [name, value] : fields_) {
        if (!out.empty()) out += '&';
        out += UrlEncode(name);
        out += '=';
        out += UrlEncode(value);
    }
    return out;
}

std::optional<Form> Form::Decode(std::string_view body) {
    Form form;
    size_t start = 0;
    // The last piece sets start to size + 1, which ends the loop. Empty pieces are skipped, so an
    // empty body gives an empty form.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view pair = body.substr(start, end - start);
        if (!pair.empty()) {
            // Only the first '=' splits, so "a=b=c" gives the value "b=c"; a piece without one is
            // a name with an empty value.
            size_t eq = pair.find('=');
            auto name = UrlDecode(pair.substr(0, eq));
            auto value =
                UrlDecode(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1));
            if (!name || !value) return std::nullopt;
            form.Add(std::move(*name), std::move(*value));
        }
        start = end + 1;
    }
    return form;
}

const std::string* Form::Find(std::string_view name) const {
    for (const auto& field : fields_)
        if (field.first == name) return &field.second;
    return nullptr;
}

}  // namespace qv::protocol
