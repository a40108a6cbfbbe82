/*
 * Adapts the shared daily dialog to missions. kind() tells the base class which stored records,
 * texts and reset and save functions belong to missions, and ShowRecord draws one split record as
 * a required item and its reward.
 */
#include "game/ui/MissionsController.h"

#include "engine/ui/Graphic.h"
#include "game/localization/AllLanguages.h"
#include "game/online/ScoreClient.h"
#include "game/state/Modules.h"
#include "server/protocol/ScoreProtocol.h"

namespace qv {

void MissionsController::RegisterMethods(MethodRegistry<MissionsController>& r) {
    RegisterDaily(r);
    r.Add("GetNewMissions", &MissionsController::GetNewMissions);
}

// Holds addresses rather than values, so the one static table keeps seeing later changes in
// Modules. The entries are matched by position and must follow the member order of DailyKind.
const DailyKind& MissionsController::kind() const {
    static const DailyKind k{&Modules::dataMissionsUse,       &Modules::dataMissionsNew,
                             &Modules::dataMissionsOld,       &Modules::newMissions,
                             &Modules::autoGetMissions,       &Modules::linkGetMissions,
                             protocol::kTableMissions,        ScoreClient::kMissionFields,
                             &Modules::SaveDataMissions,      &Modules::ResetMissions,
                             &AllLanguages::menuMissions,     &AllLanguages::menuTitleMissions,
                             &AllLanguages::menuNoteMissions, &AllLanguages::menuNoMissions};
    return k;
}

// Needs at least six fields: 2 is the item, 3 its count, 4 the reward and 5 its amount, the same
// layout that Modules::ResetMissions reads.
void MissionsController::ShowRecord(const std::vector<std::string>& fields) {
    const int item = Modules::IntParseFast(fields[2]);
    const int reward = Modules::IntParseFast(fields[4]);
    // Numbers from the server index our catalogues; one we lack shows no icon.
    if (iconRequire)
        iconRequire->sprite = item >= 0 && item < static_cast<int>(Modules::listMissions.size())
                                  ? Modules::listMissions[item].icon
                                  : nullptr;
    if (iconResult)
        iconResult->sprite = reward >= 0 && reward < static_cast<int>(Modules::listIconBonus.size())
                                 ? Modules::listIconBonus[reward]
                                 : nullptr;
    // The count is shown as received, so "20" becomes "x20".
    if (numRequire) numRequire->text = "x" + fields[3];
    if (numResult) numResult->text = "x" + fields[5];
}

}  // namespace qv
