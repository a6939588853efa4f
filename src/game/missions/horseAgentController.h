#pragma once
// The galloping horse: a navigation agent sent along up to four way points.
// Each way point's trigger carries one of these with the flag that names
// the next leg; the last carries none, and stops the horse.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace rm {
class Animator;
class AudioSource;
class GameObject;
class NavMeshAgent;
class NavMeshObstacle;
}  // namespace rm

class horseAgentController : public rm::Component {
public:
    rm::Ref<rm::NavMeshAgent> horse;
    rm::Ref<rm::GameObject> destination;
    rm::Ref<rm::GameObject> destination2;
    rm::Ref<rm::GameObject> des3;
    rm::Ref<rm::GameObject> des4;
    rm::Ref<rm::Animator> HorseAnimator;
    rm::Ref<rm::NavMeshObstacle> obs;
    bool FirstPoint = false;
    bool secondPoint = false;
    bool thirdPoint = false;
    rm::Ref<rm::AudioSource> hrsSrc;

    static inline horseAgentController* instance = nullptr;
    // The scene's first horse when none is set yet; null when there is none.
    static horseAgentController* Instance();

    horseAgentController();
    ~horseAgentController() override;

    void start() override;
    void onDestroy() override;
    void onTriggerEnter(const rm::Contact& c) override;
    void describe(rm::Describer& d) const override;

    void playA();
    void go();
    void revive();

private:
    void sendTo(rm::GameObject* target);
};
