#pragma once
// The numbers and names a ghost race writes on screen.
#include <string>

namespace qv::ghost {

// The marks of a catalogue text filled in: "@" the runner's name, "?" the metres.
std::string FillName(const std::string& text, const std::string& name);
std::string FillMetres(const std::string& text, float metres);
// "+12 m" / "-3 m" and "+340" / "-25": the player's lead, whole numbers.
std::string SignedMetres(float metres);
std::string SignedScore(float score);
// "Ana   1234 m   56789"
std::string ResultRow(const std::string& name, float metres, int score);

}  // namespace qv::ghost
