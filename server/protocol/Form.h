#pragma once
// URL-encoded forms (application/x-www-form-urlencoded) as the game posts them: ordered
// fields, the first of two same-named fields wins.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv::protocol {

std::string UrlEncode(std::string_view text);
// Decodes %XX and '+'; nullopt for a broken escape.
std::optional<std::string> UrlDecode(std::string_view text);

class Form {
public:
    Form& Add(std::string name, std::string value);
    std::string Encode() const;
    // nullopt when any name or value holds a broken escape.
    static std::optional<Form> Decode(std::string_view body);

    const std::string* Find(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& Fields() const { return fields_; }

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace qv::protocol
