// When a full-screen advertisement is due: every timeShowInterstitial-th end of a run.
#include "game/services/ADSController.h"
#include "game/state/Modules.h"

namespace qv {

void Modules::CheckShowAds() {
    if (runTimeShowInterstitial < timeShowInterstitial - 1) {
        ++runTimeShowInterstitial;
        return;
    }
    // The occasion counts whether or not an interstitial had loaded in time.
    if (ADSController* ads = ADSController::Instance()) ads->ShowInterstitial();
    runTimeShowInterstitial = 0;
}

}  // namespace qv
