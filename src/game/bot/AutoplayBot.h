#pragma once
// The autoplay bot: plays a level the way a player would, and only through
// the framework input record (look, move, fire, zoom, reload, use) and the HUD's
// buttons. It taps start, picks the enemy nearest its crosshair among those
// it can see (a ray to the head or body must be clear: no reading through
// walls), turns toward it at a human rate with a little hand shake, waits a
// reaction time, fires when the crosshair is on it and nothing else is in
// the line of fire (never a civilian, a friendly or a hostage; when one of
// them or a body stays in the way it strafes to a clear line), reloads
// when empty, switches to the other gun carried when the one in hand is
// dry, and in walking levels walks the nav mesh toward the enemies
// it has not found yet. Low on rounds it fetches the nearest ammunition box
// and uses it; reloading, or hurt and under fire, it takes cover: into the
// level's cover zone when one is near, else crouched behind whatever of the
// map hides it from the gang, and comes out again when done. It can lose. On the result screen or the game-over
// dialog it prints one result line and leaves as AutoplaySettings say.

#include "game/bot/AutoplayResult.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

#include <functional>
#include <optional>
#include <vector>

namespace rm {
class FpsPlayer;
class WeaponSet;
}

class MobleInputController;

class AutoplayBot : public rm::Component {
public:
    float turnRate = 200.0f;         // degrees a second at most
    float turnGain = 7.0f;           // how fast the remaining angle is closed
    float handShake = 0.35f;         // degrees of noise on the aim
    float reactionMin = 0.3f;        // seconds from first sight to first shot
    float reactionMax = 0.6f;
    float aimError = 1.0f;           // degrees: the spread of where the hand first settles
    float aimSettle = 1.5f;          // seconds for that error to shrink to a third
    float viewCone = 50.0f;          // degrees off the view: what is on screen
    float aimTolerance = 0.11f;      // metres off the aim point that still fire
    float startDelay = 0.8f;         // real seconds before tapping a button
    float resultDelay = 1.2f;
    float hostageKeepOut = 3.0f;     // metres outside a hostage scene's trigger
    float useDistance = 1.8f;        // a cash register is used from this close (the reach is 2.5)
    float blockedPatience = 0.4f;    // seconds aimed with the line blocked before stepping aside
    float sidestepTime = 0.7f;       // seconds of one step aside
    float ammoFetchRange = 45.0f;    // metres to an ammunition box worth walking when low
    float lullFetchRange = 15.0f;    // ... and in a lull with under two clips left
    float coverReach = 7.0f;         // metres to a cover zone worth running to (walking levels)
    float hurtHealth = 55.0f;        // below this, a hit sends it to cover
    float hurtCoverTime = 2.5f;      // seconds it stays down after such a hit

    // Where the result line goes (standard output unless a test sets it).
    std::function<void(const std::string&)> print;

    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;

    const std::optional<AutoplayResult>& result() const { return m_result; }
    int shotsFired() const { return m_shots; }
    // Times it went into cover; ammunition boxes it walked to and used.
    int coverTaken() const { return m_coverTaken; }
    int boxesUsed() const { return m_boxesUsed; }
    void describe(rm::Describer& d) const override;

private:
    struct Target {
        rm::GameObject* root = nullptr;   // what must be hit
        rm::Vec3 point{0.0f};
        float distance = 0.0f;
        bool head = false;
    };
    enum class Phase { Start, Playing, Ended, Left };
    Phase m_phase = Phase::Start;
    float m_wait = 0.0f;
    rm::Ref<rm::GameObject> m_target;
    float m_reaction = 0.0f;
    rm::Vec2 m_aimOffset{0.0f};
    float m_seconds = 0.0f;
    std::vector<std::string> m_messages;
    std::optional<AutoplayResult> m_result;
    int m_shots = 0;
    std::vector<rm::Ref<MobleInputController>> m_bridges;
    bool m_firedLastFrame = false;
    bool m_usedLastFrame = false;
    // Walking.
    std::vector<rm::Vec3> m_path;
    rm::Vec3 m_pathGoal{0.0f};
    bool m_unreachable = false;
    std::vector<rm::Vec3> m_unreachableGoals;
    float m_forgetUnreachable = 0.0f;
    size_t m_corner = 0;
    float m_repath = 0.0f;
    rm::Vec3 m_lastPos{0.0f};
    float m_stuck = 0.0f;
    float m_unstick = 0.0f;
    float m_scanYaw = 0.0f;
    // Stepping aside when somebody innocent or a body is in the line of fire.
    float m_blocked = 0.0f;
    float m_sidestep = 0.0f;
    float m_sideDir = 1.0f;
    // A target it sees but cannot get a shot at.
    float m_stale = 0.0f;
    int m_staleSteps = 0;
    rm::Ref<rm::GameObject> m_ignored;
    float m_ignoreTime = 0.0f;
    // Cover.
    float m_lastHp = -1.0f;
    float m_hurtCover = 0.0f;
    bool m_inCover = false;
    rm::Vec3 m_fightSpot{0.0f};
    std::optional<rm::Vec3> m_coverSpot;
    float m_coverSearch = 0.0f;
    int m_coverTaken = 0;
    int m_boxesUsed = 0;
    bool m_leavingZone = false;
    float m_leaveTime = 0.0f;

    void play(float dt);
    void finish(bool won);
    void leave();
    std::optional<Target> chooseTarget(rm::FpsPlayer& p) const;
    bool visible(rm::FpsPlayer& p, const rm::Vec3& point, rm::GameObject* root) const;
    // False when something is in the way; `blocker` then says where, when
    // it is somebody to step round (not a wall).
    bool clearLineOfFire(rm::FpsPlayer& p, rm::GameObject* root, float range, std::optional<rm::Vec3>* blocker = nullptr) const;
    // Turns toward the point; returns the angle left, in degrees.
    float turnTowards(rm::FpsPlayer& p, const rm::Vec3& point, float dt, bool shake, rm::Vec2 offset = rm::Vec2(0.0f));
    void walk(rm::FpsPlayer& p, float dt);
    std::optional<rm::Vec3> objective(rm::FpsPlayer& p, rm::GameObject*& register_) const;
    // Walks to `goal`; in reach of `usable` it looks at it and presses use.
    void walkTo(rm::FpsPlayer& p, const rm::Vec3& goal, rm::GameObject* usable, float dt);
    bool walkingLevel() const;
    void switchGun(rm::WeaponSet& set);
    // Rounds: the gun in hand's reserve and the other carried gun's clip and reserve.
    bool lowOnAmmo(rm::WeaponSet& set, float clips) const;
    bool allDry(rm::WeaponSet& set) const;
    rm::GameObject* nearestAmmoBox(rm::FpsPlayer& p, float range) const;
    // Cover: false when there is none to take (the bot fights on).
    bool takeCover(rm::FpsPlayer& p, float dt);
    bool hiddenFromGang(rm::FpsPlayer& p, const rm::Vec3& eye) const;
    std::optional<rm::Vec3> hiddenSpot(rm::FpsPlayer& p) const;
    rm::GameObject* nearestCoverZone(rm::FpsPlayer& p) const;
};
