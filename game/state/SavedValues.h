#pragma once
// One row per saved value. The hub's reset, the launch-time load and the save
// operations all read this table, so a key's default is written exactly once and
// a deliberate difference between the value before loading and the value a
// first launch loads shows up as two columns of one row.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qv {

// How a field is written as text.
enum class SavedForm {
    Integer,         // int, decimal
    RoundedInteger,  // float written as the nearest integer (halves to even)
    Thousandths,     // float written as a whole number of thousandths
    Text,            // string as it stands
    List,            // list of texts joined with ";"
    Triple,          // three ints joined with ";"; missing parts read as 0
    LanguageCode,    // language index written as its short code
    RaceName,        // spaces dropped on load; empty becomes the default + 0..999
    Marker,          // no field: read and written by its own step of the load
};

// When the launch-time load reads the row (the load runs the stages in this order,
// with its own steps between them).
enum class SavedLoad {
    Progress,  // totals, characters, levels, unlocks
    Settings,  // settings, after the progress and before the language step
    Track,     // track resume, after the version check
    Late,      // after the new-day check
    Own,       // read by a step of its own (language, new day)
    Never,     // written, never read back
};

struct SavedTriple {
    int* a;
    int* b;
    int* c;
};

using SavedField = std::variant<std::monostate, int*, float*, std::string*,
                                std::vector<std::string>*, SavedTriple>;

struct SavedValue {
    const char* key;
    SavedField field;
    SavedForm form;
    // The field before any load, in the field's own terms; nullptr: the reset
    // leaves it to the code that owns it.
    const char* initial;
    // Stored text read when the key is missing, empty or rejected by the guard;
    // nullptr: the field's current value. RaceName: the prefix of a fresh name.
    const char* loadDefault;
    SavedLoad load;
    bool guarded;          // stored with its enciphered twin (key + "mh")
    bool setting;          // written by SaveSettingValue, in table order
    bool newVersionDrops;  // deleted when the saved data has another version
};

// Every saved value, in load order.
const std::vector<SavedValue>& SavedValues();
// The row of a key; a key not in the table is a programming error.
const SavedValue& SavedValueOf(std::string_view key);

// Sets every field of the table to its initial value.
void ResetSavedValues();
// Reads every row of a stage into its field.
void LoadSavedValues(SavedLoad stage);
// Reads one row into its field.
void LoadSavedValue(const SavedValue& row);
// Writes the current value of a row's field(s) and flushes.
void StoreSavedValue(std::string_view key);
// A row's field as text that gives it back exactly (floats bit for bit), and the
// reverse; replays carry the starting state this way. Marker rows have no text.
std::string ExactFieldText(const SavedValue& row);
void SetExactFieldText(const SavedValue& row, const std::string& text);
// The text stored for a key, or its load default when missing or rejected.
std::string LoadSavedText(const SavedValue& row);

}  // namespace qv
