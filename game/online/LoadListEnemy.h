#pragma once
// Builds the score-to-beat lists at the start of every run: the players of
// the country list (or the social-network friends) whose scores the run can
// still overtake. Lives on the resources object.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {

class GameObject;

class LoadListEnemy : public Component {
    QV_COMPONENT(LoadListEnemy)
public:
    Ref<GameObject> fbController;
    bool statusPost = false;

    template <class V>
    void Reflect(V& v) {
        v("fbController", fbController)("statusPost", statusPost);
    }
    static void RegisterMethods(MethodRegistry<LoadListEnemy>& r);

    void CallStart();
    void PostScoreFBNew();
    void GetScoreFBNew();
    void PostScoreWorld();
    Sequence PostScore();
    Sequence GetScoreCountry();

    // Appends the rows of a country list that the best score has not passed.
    static void AddTargets(const std::string& answer);

private:
    void StopEarlierRun();
    uint32_t post_ = 0, list_ = 0;
    bool running_ = false;
};

}  // namespace qv
