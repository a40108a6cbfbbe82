/*
 * Supplies the challenge's half of the shared daily dialog: kind() points DailyDialog at the
 * challenge's records, texts and save functions, and ShowRecord puts a checked record on screen.
 */
#include "game/ui/ChallengeController.h"

#include "engine/ui/Graphic.h"
#include "game/localization/AllLanguages.h"
#include "game/online/ScoreClient.h"
#include "game/state/Modules.h"
#include "server/protocol/ScoreProtocol.h"

namespace qv {

void ChallengeController::RegisterMethods(MethodRegistry<ChallengeController>& r) {
    RegisterDaily(r);
    r.Add("GetNewChallenge", &ChallengeController::GetNewChallenge);
}

const DailyKind& ChallengeController::kind() const {
    // Built once, since callers keep a reference. It holds addresses, so later changes in Modules
    // show through. The values go in by position: swapping two string pointers would still
    // compile.
    static const DailyKind k{&Modules::dataChallengeUse,       &Modules::dataChallengeNew,
                             &Modules::dataChallengeOld,       &Modules::newChallenge,
                             &Modules::autoGetChallenge,       &Modules::linkGetChallenge,
                             protocol::kTableChallenge,        ScoreClient::kChallengeFields,
                             &Modules::SaveDataChallenge,      &Modules::ResetChallenge,
                             &AllLanguages::menuChallenge,     &AllLanguages::menuTitleChallenge,
                             &AllLanguages::menuNoteChallenge, &AllLanguages::menuNoChallenge};
    return k;
}

void ChallengeController::ShowRecord(const std::vector<std::string>& fields) {
    // SetValueContent has already matched the field count to kChallengeFields, which must stay at
    // least 3.
    if (textValueText) textValueText->text = fields[2];
}

}  // namespace qv
