#include "game/online/ServiceLinks.h"

#include "game/services/ADSController.h"

namespace qv::services {

void RequestRewardedVideo(Component* owner, const std::string& callback) {
    ADSController* ads = ADSController::Instance();
    if (!ads || !owner) return;
    ads->RequestRewardBasedVideo(true, [target = Ref<Component>(owner), callback](bool watched) {
        if (target) target->CallMethod(callback, watched);
    });
}

}  // namespace qv::services
