#include "game/replay/RunStartState.h"

#include "game/state/Modules.h"
#include "game/state/SavedValues.h"

namespace qv {

namespace {

constexpr char kRace[] = "race";

// Names only label a player; they never change a run.
bool Carried(const SavedValue& row) {
    return row.form != SavedForm::Marker && row.form != SavedForm::RaceName;
}

}  // namespace

RunStartEntries CaptureRunStart() {
    RunStartEntries out;
    for (const SavedValue& row : SavedValues())
        if (Carried(row)) out.emplace_back(row.key, ExactFieldText(row));
    out.emplace_back(kRace, Modules::startViewOnline ? "1" : "0");
    return out;
}

void ApplyRunStart(const RunStartEntries& entries) {
    for (const auto& [key, value] : entries) {
        if (key == kRace) continue;  // a race run is verified as a solo run of its inputs
        for (const SavedValue& row : SavedValues())
            if (Carried(row) && key == row.key) SetExactFieldText(row, value);
    }
}

}  // namespace qv
