#include "game/bot/AutoplayBot.h"

#include "game/bot/AutoplaySettings.h"
#include "game/missions/AmmoBox.h"
#include "game/missions/BossInTrouble.h"
#include "game/missions/CampaignChoice.h"
#include "game/missions/CashregisterPickup.h"
#include "game/missions/HitBody.h"
#include "game/missions/InvisiblePlayer.h"
#include "game/missions/Level.h"
#include "game/missions/LevelsController.h"
#include "game/missions/UIController.h"
#include "game/player/MobleInputController.h"
#include "game/player/WeaponSlots.h"
#include "game/progress/PrefsManager.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/nav/NavSystem.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/shooter/CharacterDamage.h"
#include "platform/shooter/CharacterRegistry.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/FpsInput.h"
#include "platform/shooter/FpsLook.h"
#include "platform/shooter/FpsMotor.h"
#include "platform/shooter/FpsPlayer.h"
#include "platform/shooter/FpsWeapon.h"
#include "platform/shooter/ShooterQueries.h"
#include "platform/shooter/WeaponSet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using rm::GameObject;
using rm::Vec3;

namespace {

bool isUnder(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

float wrapDegrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a - 180.0f;
}

float horizontal(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool shown(const rm::Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

// Somebody the bot must never hit.
bool innocent(const GameObject* o) {
    for (; o; o = o->parent()) {
        if (auto* hb = o->getComponent<HitBody>(); hb && hb->isCivilian) return true;
        if (auto* cd = o->getComponent<rm::CharacterDamage>(); cd && cd->isFriendly) return true;
        if (o->name() == "Boss" || o->name() == "Lady") return true;
    }
    return false;
}

// A body, or anyone else with hit points.
bool character(const GameObject* o) {
    for (; o; o = o->parent())
        if (o->getComponent<rm::CharacterDamage>() || o->getComponent<HitBody>()) return true;
    return false;
}

// A finger on the dialog's button when the HUD has one on screen; its
// handler otherwise (a HUD built without views).
void press(rm::Engine& e, const rm::Ref<GameObject>& dialog, const char* button, const std::function<void()>& handler) {
    GameObject* b = dialog ? dialog->findChild(button) : nullptr;
    auto* events = e.service<rm::EventSystem>();
    if (b && b->activeInHierarchy() && events && events->tap(b)) return;
    handler();
}

}  // namespace

void AutoplayBot::onEnable() {
    // The bot is the one driving the record now: the touch bridges would
    // write their idle joystick and look over it every frame.
    for (MobleInputController* b : engine().findObjectsOfType<MobleInputController>(true))
        if (b->enabled()) {
            b->setEnabled(false);
            m_bridges.emplace_back(b);
        }
}

void AutoplayBot::start() {
    m_wait = startDelay;
    if (rm::FpsPlayer* p = engine().findObjectOfType<rm::FpsPlayer>()) m_lastPos = p->transform().position();
    if (auto* p = engine().findObjectOfType<rm::FpsLook>()) m_scanYaw = p->yaw();
    if (!print) print = [](const std::string& s) {
        std::fputs((s + "\n").c_str(), stdout);
        std::fflush(stdout);
    };
}

void AutoplayBot::onDisable() {
    if (auto* in = engine().findObjectOfType<rm::FpsInput>()) in->clear();
    for (auto& b : m_bridges)
        if (b) b->setEnabled(true);
    m_bridges.clear();
}

bool AutoplayBot::walkingLevel() const {
    LevelsController* lc = LevelsController::instence;
    Level* L = lc ? lc->level() : nullptr;
    return L && L->controlType == Level::ControlType::walkable;
}

void AutoplayBot::update() {
    UIController* hud = UIController::instence;
    LevelsController* lc = LevelsController::instence;
    float real = engine().time().unscaledDeltaTime();
    float dt = engine().time().deltaTime();
    if (!hud || !lc) return;
    switch (m_phase) {
    case Phase::Start:
        // Started by someone else (a player's click, a script's tap): play at once.
        if (LevelsController* c = hud->_levelController.get(); c && c->started() && !shown(hud->levelsStartDialog)) {
            m_phase = Phase::Playing;
            return;
        }
        m_wait -= real;
        if (m_wait > 0.0f) return;
        if (shown(hud->levelsStartDialog)) press(engine(), hud->levelsStartDialog, "Start", [hud] { hud->OnCLickLevelStart(); });
        else if (m_wait > -3.0f) return;  // no start dialog yet; a level that never shows one starts anyway
        m_phase = Phase::Playing;
        return;
    case Phase::Playing:
        if (shown(hud->levelCompleteDialog)) return finish(true);
        if (shown(hud->gameOverDialog)) {
            if (m_messages.empty() || m_messages.back() != hud->gameOverMessage.text)
                m_messages.push_back(hud->gameOverMessage.text);
            // The fall message is replaced half a second later; let it settle.
            m_wait += real;
            if (m_wait >= 1.0f) finish(false);
            return;
        }
        m_wait = 0.0f;
        m_seconds += dt;
        if (m_seconds > AutoplaySettings::giveUpSeconds) {
            m_messages = {"gaveup"};
            return finish(false);
        }
        play(dt);
        return;
    case Phase::Ended:
        m_wait -= real;
        if (m_wait <= 0.0f) leave();
        return;
    case Phase::Left: return;
    }
}

void AutoplayBot::finish(bool won) {
    UIController* hud = UIController::instence;
    LevelsController* lc = LevelsController::instence;
    if (auto* in = engine().findObjectOfType<rm::FpsInput>()) in->clear();
    AutoplayResult r;
    r.won = won;
    r.campaign = CampaignChoice::sORg == 1 ? "gangster" : "sheriff";
    r.level = (CampaignChoice::sORg == 1 ? PrefsManager::getCurrentGangsterLevel() : PrefsManager::getCurrentSherifLevel()) + 1;
    r.headshots = lc->levelsHeadshot;
    Level* L = lc->level();
    if (L) r.seconds = L->mode() == LevelMode::FreeTime ? lc->levelsTime : L->levelTime() - lc->levelsTime + hud->timeUsedBeforeVideo;
    if (won) {
        r.cause = "cleared";
        r.stars = std::max(0, lc->levelsStar);
        r.cash = std::atoi(hud->CashText.text.c_str());
    } else if (!m_messages.empty() && m_messages.front() == "gaveup") {
        r.cause = "gaveup";
    } else {
        r.cause = m_messages.empty() ? "died" : AutoplayResult::causeOf(m_messages.front());
    }
    r.totalCash = PrefsManager::getTotalCash();
    m_result = r;
    if (print) print(r.line());
    m_phase = Phase::Ended;
    m_wait = resultDelay;
}

void AutoplayBot::leave() {
    m_phase = Phase::Left;
    UIController* hud = UIController::instence;
    auto* app = engine().service<rm::Application>();
    using E = AutoplaySettings::Exit;
    E exit = AutoplaySettings::exit;
    if (exit == E::Next && !(m_result && m_result->won)) exit = E::Replay;  // a lost level can only be tried again
    if (exit == E::Next && !shown(hud->NextLevel)) exit = E::Home;       // the campaign's last level
    switch (exit) {
    case E::Quit:
        if (app) app->requestQuit(0);
        return;
    case E::Next: press(engine(), hud->levelCompleteDialog, "NextLevel", [hud] { hud->OnCLickNext(); }); break;
    case E::Replay: press(engine(), hud->gameOverDialog, "Replay", [hud] { hud->OnCLickReplay(); }); break;
    case E::Home:
        press(engine(), m_result && m_result->won ? hud->levelCompleteDialog : hud->gameOverDialog, "Home",
              [hud] { hud->OnCLickHome(false); });
        break;
    }
    // Nowhere to go (no main menu in this build): a headless run would wait forever.
    if (!engine().scenes().loading() && app) {
        rm::Log::info("autoplay: the scene to leave to does not exist; quitting");
        app->requestQuit(0);
    }
}

bool AutoplayBot::visible(rm::FpsPlayer& p, const Vec3& point, GameObject* root) const {
    Vec3 from = p.eyePosition();
    Vec3 to = point - from;
    float d = glm::length(to);
    if (d < 1e-3f) return true;
    for (const rm::RaycastHit& h : rm::Physics::raycastAll(engine(), from, to / d, d)) {
        if (isUnder(h.gameObject, &p.gameObject())) continue;
        return isUnder(h.gameObject, root);
    }
    return true;
}

std::optional<AutoplayBot::Target> AutoplayBot::chooseTarget(rm::FpsPlayer& p) const {
    auto* set = p.gameObject().getComponent<rm::WeaponSet>();
    rm::FpsWeapon* w = set ? set->currentWeapon() : nullptr;
    float range = std::min(w ? w->gun().range : 100.0f, 120.0f);
    GameObject* view = p.viewObject();
    Vec3 eye = p.eyePosition();
    Vec3 fwd = view ? view->transform().forward() : p.transform().forward();
    std::optional<Target> best;
    float bestScore = 1e9f;
    auto consider = [&](GameObject* root, const Vec3& head, const Vec3& body, bool hasHead, float urgency = 0.0f) {
        if (root == m_ignored.get()) return;
        float d = glm::length(body - eye);
        if (d > range) return;
        // Only what is on screen, unless it is the one being fought.
        Vec3 toBody = glm::normalize(body - eye);
        if (root != m_target.get() &&
            glm::degrees(std::acos(std::clamp(glm::dot(toBody, fwd), -1.0f, 1.0f))) > viewCone)
            return;
        Target t;
        t.root = root;
        if (hasHead && visible(p, head, root)) {
            t.point = head;
            t.head = true;
        } else if (visible(p, body, root)) {
            t.point = body;
        } else {
            return;
        }
        t.distance = glm::length(t.point - eye);
        Vec3 dir = glm::normalize(t.point - eye);
        float angle = glm::degrees(std::acos(std::clamp(glm::dot(dir, fwd), -1.0f, 1.0f)));
        float score = angle + 0.5f * t.distance - (root == m_target.get() ? 40.0f : 0.0f) - urgency;
        if (score < bestScore) {
            bestScore = score;
            best = t;
        }
    };
    rm::CharacterRegistry::eachCharacter(engine(), [&](rm::CharacterDamage* c) {
        if (c->isDead() || c->isFriendly) return;
        GameObject& o = c->gameObject();
        GameObject* bodyPart = o.findChild("Body");
        Vec3 body = bodyPart ? bodyPart->transform().position() + Vec3(0.0f, 0.15f, 0.0f)
                             : o.transform().position() + Vec3(0.0f, 1.1f, 0.0f);
        consider(&o, c->aimPoint(), body, true);
    });
    for (HitBody* h : engine().findObjectsOfType<HitBody>()) {
        if (h->isCivilian || !h->bs) continue;
        // A captor first: the hostage's clock is running.
        consider(&h->gameObject(), Vec3(0.0f), h->transform().position() + Vec3(0.0f, 0.4f, 0.0f), false, 60.0f);
    }
    return best;
}

bool AutoplayBot::clearLineOfFire(rm::FpsPlayer& p, GameObject* root, float range, std::optional<Vec3>* blocker) const {
    GameObject* view = p.viewObject();
    rm::Transform& t = view ? view->transform() : p.transform();
    Vec3 from = t.position(), fwd = t.forward();
    auto* set = p.gameObject().getComponent<rm::WeaponSet>();
    rm::FpsWeapon* w = set ? set->currentWeapon() : nullptr;
    // Pellets and a shaking hand stray: nobody innocent may stand near the line.
    float spread = w ? std::max(w->gun().spread, 0.5f) : 1.0f;
    float cone = std::tan(glm::radians(spread));
    auto nearLine = [&](const Vec3& q) {
        Vec3 v = q - from;
        float along = glm::dot(v, fwd);
        if (along <= 0.0f || along > range) return false;
        return glm::length(v - fwd * along) < along * cone + 0.7f;
    };
    auto blocked = [&](const Vec3& at) {
        if (blocker) *blocker = at;
        return false;
    };
    for (HitBody* h : engine().findObjectsOfType<HitBody>())
        if (h->isCivilian && nearLine(h->transform().position())) return blocked(h->transform().position());
    std::optional<Vec3> friendInTheWay;
    rm::CharacterRegistry::eachCharacter(engine(), [&](rm::CharacterDamage* c) {
        if (!friendInTheWay && c->isFriendly && !c->isDead() && nearLine(c->transform().position() + Vec3(0.0f, 1.0f, 0.0f)))
            friendInTheWay = c->transform().position();
    });
    if (friendInTheWay) return blocked(*friendInTheWay);
    for (const rm::RaycastHit& h : rm::Physics::raycastAll(engine(), from, fwd, range)) {
        if (isUnder(h.gameObject, &p.gameObject())) continue;
        if (isUnder(h.gameObject, root)) return true;
        // Somebody (alive or a body) can be stepped round; a wall or a crate edge cannot.
        return innocent(h.gameObject) || character(h.gameObject) ? blocked(h.point) : false;
    }
    return true;
}

float AutoplayBot::turnTowards(rm::FpsPlayer& p, const Vec3& point, float dt, bool shake, rm::Vec2 offset) {
    auto* look = p.gameObject().getComponent<rm::FpsLook>();
    auto* in = p.gameObject().getComponent<rm::FpsInput>();
    if (!look || !in) return 180.0f;
    Vec3 to = point - p.eyePosition();
    float wantYaw = glm::degrees(std::atan2(to.x, to.z)) + offset.x;
    float wantPitch = -glm::degrees(std::atan2(to.y, std::hypot(to.x, to.z))) + offset.y;
    float dy = wrapDegrees(wantYaw - look->yaw());
    float dp = wantPitch - look->pitch();
    float left = std::hypot(dy, dp);
    if (left < 1e-4f || dt <= 0.0f) return left;
    float step = std::min(left * std::min(1.0f, turnGain * dt), turnRate * dt);
    float sy = dy / left * step, sp = dp / left * step;
    if (shake) {
        rm::Random& r = engine().random();
        sy += r.range(-1.0f, 1.0f) * handShake * std::min(1.0f, 8.0f * dt);
        sp += r.range(-1.0f, 1.0f) * handShake * std::min(1.0f, 8.0f * dt);
    }
    float sens = look->sensitivity > 1e-3f ? look->sensitivity : 1.0f;
    in->lookX = sy / sens;
    in->lookY = -sp / sens;
    return std::max(0.0f, left - step);
}

std::optional<Vec3> AutoplayBot::objective(rm::FpsPlayer& p, GameObject*& reg) const {
    Vec3 at = p.transform().position();
    std::optional<Vec3> best;
    float bestD = 1e9f;
    reg = nullptr;
    auto take = [&](const Vec3& q, GameObject* r) {
        // Passed over a while once no path reaches it (up on a roof, a ledge).
        for (const Vec3& u : m_unreachableGoals)
            if (horizontal(u, q) < 2.0f) return;
        float d = horizontal(q, at);
        if (d < bestD) {
            bestD = d;
            best = q;
            reg = r;
        }
    };
    rm::CharacterRegistry::eachCharacter(engine(), [&](rm::CharacterDamage* c) {
        if (!c->isDead() && !c->isFriendly) take(c->transform().position(), nullptr);
    });
    for (HitBody* h : engine().findObjectsOfType<HitBody>())
        if (!h->isCivilian && h->bs) take(h->transform().position(), nullptr);
    for (CashregisterPickup* c : engine().findObjectsOfType<CashregisterPickup>())
        take(c->transform().position(), &c->gameObject());
    return best;
}

void AutoplayBot::walk(rm::FpsPlayer& p, float dt) {
    GameObject* reg = nullptr;
    std::optional<Vec3> goal = objective(p, reg);
    if (goal) walkTo(p, *goal, reg, dt);
}

void AutoplayBot::walkTo(rm::FpsPlayer& p, const Vec3& target, GameObject* reg, float dt) {
    auto* in = p.gameObject().getComponent<rm::FpsInput>();
    std::optional<Vec3> goal = target;
    Vec3 at = p.transform().position();
    if (reg && horizontal(reg->transform().position(), at) < useDistance) {
        // Look at it and press use: the framework's use action hands it "PickUpItem".
        float left = turnTowards(p, reg->transform().position(), dt, false);
        in->usePress = left < 6.0f && !m_usedLastFrame;
        m_usedLastFrame = in->usePress;
        if (in->usePress && reg->getComponent<AmmoBox>()) ++m_boxesUsed;
        m_path.clear();
        return;
    }
    // Never walk into a hostage scene's trigger: the captor fires when we do.
    for (BossInTrouble* b : engine().findObjectsOfType<BossInTrouble>()) {
        float keep = hostageKeepOut + 4.0f;
        if (horizontal(b->transform().position(), at) < keep && horizontal(b->transform().position(), *goal) < keep) return;
    }
    m_repath -= dt;
    // A new goal (a box, cover, back out): a new path at once.
    if (horizontal(*goal, m_pathGoal) > 3.0f) {
        m_path.clear();
        m_unreachable = false;
    }
    if (m_unreachable && m_repath > 0.0f) return;
    m_unreachable = false;
    m_pathGoal = *goal;
    if (m_path.empty() || m_repath <= 0.0f) {
        m_repath = 1.0f;
        m_path.clear();
        rm::NavSystem* nav = engine().service<rm::NavSystem>();
        if (nav && nav->ready()) {
            rm::NavPathResult r = nav->world().findPath(at, *goal);
            // No way there (a gunman up on a car's roof): stay where the
            // fight can be seen rather than walk off to the path's end.
            if (r.status.ok() && r.partial && !r.corners.empty() && horizontal(r.corners.back(), *goal) > 3.0f) {
                m_repath = 1.0f;
                m_unreachable = true;
                if (m_unreachableGoals.size() < 16) m_unreachableGoals.push_back(*goal);
                m_forgetUnreachable = 10.0f;
                return;
            }
            if (r.status.ok() && r.corners.size() >= 2) m_path = r.corners;
        }
        if (m_path.empty()) m_path = {at, *goal};
        m_corner = 1;
    }
    while (m_corner < m_path.size() && horizontal(m_path[m_corner], at) < 0.6f) ++m_corner;
    if (m_corner >= m_path.size()) return;
    Vec3 corner = m_path[m_corner];
    float left = turnTowards(p, Vec3(corner.x, p.eyePosition().y, corner.z), dt, false);
    in->moveY = left < 25.0f ? 1.0f : 0.2f;
    // Stuck on a corner: step aside and hop.
    if (m_unstick > 0.0f) {
        m_unstick -= dt;
        in->moveX = m_unstick > 0.3f ? 1.0f : -1.0f;
        in->jumpPress = true;
    }
    m_stuck = horizontal(at, m_lastPos) < 0.5f * dt ? m_stuck + dt : 0.0f;
    if (m_stuck > 1.5f) {
        m_stuck = 0.0f;
        m_unstick = 0.6f;
        m_repath = 0.0f;
    }
}

void AutoplayBot::play(float dt) {
    rm::FpsPlayer* p = engine().findObjectOfType<rm::FpsPlayer>();
    if (!p) return;
    auto* in = p->gameObject().getComponent<rm::FpsInput>();
    if (!in) return;
    if (p->isDead() || dt <= 0.0f) {
        in->clear();
        return;
    }
    in->fireHold = false;
    in->reloadPress = false;
    in->jumpPress = false;
    in->usePress = false;
    in->lookX = in->lookY = 0.0f;
    in->moveX = in->moveY = 0.0f;
    in->crouchHold = false;
    auto* set = p->gameObject().getComponent<rm::WeaponSet>();
    rm::FpsWeapon* w = set ? set->currentWeapon() : nullptr;
    bool walking = walkingLevel();

    // Hurt and still being hit: down for a moment, as a player ducks.
    const float hp = p->hitPoints();
    if (m_lastHp >= 0.0f && hp < m_lastHp - 0.01f && hp < hurtHealth) m_hurtCover = hurtCoverTime;
    m_lastHp = hp;
    m_hurtCover = std::max(0.0f, m_hurtCover - dt);
    const bool reloading = w && !w->isMelee() && w->reloading();
    if ((reloading || m_hurtCover > 0.0f) && takeCover(*p, dt)) {
        m_firedLastFrame = false;
        m_lastPos = p->transform().position();
        return;
    }
    if (m_inCover) {
        m_inCover = false;
        m_coverSpot.reset();
        // Done: back out to where it fought, as a player comes up from
        // behind the crate (and never fighting from inside a cover zone,
        // where the gang could not see it at all).
        m_leavingZone = true;
        m_leaveTime = 0.0f;
    }
    if (m_leavingZone) {
        if ((!p->invisible && horizontal(p->transform().position(), m_fightSpot) < 1.0f) || (m_leaveTime += dt) > 5.0f) {
            m_leavingZone = false;
        } else {
            Vec3 to = m_fightSpot;
            // There, but the zone's edge still round it: on out, away from the zone.
            if (GameObject* zone = p->invisible ? nearestCoverZone(*p) : nullptr) {
                Vec3 away(m_fightSpot.x - zone->transform().position().x, 0.0f, m_fightSpot.z - zone->transform().position().z);
                if (glm::length(away) > 1e-3f) to = m_fightSpot + glm::normalize(away) * 1.5f;
            }
            walkTo(*p, to, nullptr, dt);
            m_lastPos = p->transform().position();
            return;
        }
    }
    // Out of rounds altogether, or low in a lull: the nearest ammunition box.
    if (set) {
        GameObject* box = nullptr;
        if (allDry(*set) || lowOnAmmo(*set, 1.0f)) box = nearestAmmoBox(*p, ammoFetchRange);
        if (box && (allDry(*set) || !chooseTarget(*p))) {
            m_target = nullptr;
            in->zoomHold = false;
            walkTo(*p, box->transform().position(), box, dt);
            m_firedLastFrame = false;
            m_lastPos = p->transform().position();
            return;
        }
    }

    if (w && !w->isMelee() && w->clip() == 0 && w->reserve() > 0 && !w->reloading()) in->reloadPress = true;
    // Dry, clip and belt: the other gun carried, as a player presses the gun
    // switch (Q, or the touch button, which is hidden while no finger plays).
    if (w && !w->isMelee() && w->clip() == 0 && w->reserve() == 0 && set && !set->switching()) switchGun(*set);

    m_ignoreTime = std::max(0.0f, m_ignoreTime - dt);
    if (m_ignoreTime <= 0.0f) m_ignored = nullptr;
    std::optional<Target> t = chooseTarget(*p);
    if (t) {
        if (t->root != m_target.get()) {
            m_target = t->root;
            m_reaction = engine().random().range(reactionMin, reactionMax);
            rm::Random& r = engine().random();
            // Roughly normal: the sum of two uniforms.
            m_aimOffset = rm::Vec2(r.range(-1.0f, 1.0f) + r.range(-1.0f, 1.0f), r.range(-1.0f, 1.0f) + r.range(-1.0f, 1.0f)) *
                          (aimError * 0.5f);
        } else {
            m_reaction -= dt;
            m_aimOffset *= std::exp(-dt / aimSettle);
        }
        float left = turnTowards(*p, t->point, dt, true, m_aimOffset);
        in->zoomHold = w && !w->isMelee() && t->distance > 10.0f && w->gun().zoomFov < 60.0f;
        float tolerance = glm::degrees(std::atan2(aimTolerance, std::max(t->distance, 0.5f)));
        if (w && m_reaction <= 0.0f && left < tolerance && w->ready() && !m_firedLastFrame) {
            std::optional<Vec3> blocker;
            if (clearLineOfFire(*p, t->root, w->gun().range, &blocker)) {
                in->fireHold = true;
                ++m_shots;
                m_blocked = 0.0f;
                m_stale = 0.0f;
            } else if (blocker && (m_blocked += dt) > blockedPatience && m_sidestep <= 0.0f) {
                // Somebody innocent or a body stays in the way: step aside, away
                // from the side it stands on, as a player would.
                GameObject* view = p->viewObject();
                rm::Transform& vt = view ? view->transform() : p->transform();
                float side = glm::dot(*blocker - vt.position(), vt.right());
                m_sideDir = side > 0.0f ? -1.0f : 1.0f;
                m_sidestep = sidestepTime;
                m_blocked = 0.0f;
            }
        }
        // Seen but never a shot (a post's edge in the line, an aim that will
        // not settle): step along, and after a while fight somebody else.
        // (Two flickering in and out of each other's line count as one.)
        if (!in->fireHold && w && !w->isMelee() && w->clip() > 0 && !w->reloading()) m_stale += dt;
        if (m_stale > 2.5f && m_sidestep <= 0.0f && m_staleSteps < 2) {
            m_sideDir = -m_sideDir;
            m_sidestep = sidestepTime * 1.5f;
            ++m_staleSteps;
        }
        if (m_stale > 7.0f) {
            m_ignored = m_target;
            m_ignoreTime = 8.0f;
            m_stale = 0.0f;
            m_staleSteps = 0;
        }
        if (m_sidestep > 0.0f) {
            m_sidestep -= dt;
            in->moveX = m_sideDir;
            // Against a wall: the other way.
            if (m_sidestep < sidestepTime - 0.3f && horizontal(p->transform().position(), m_lastPos) < 0.3f * dt) {
                m_sideDir = -m_sideDir;
                m_sidestep = sidestepTime;
            }
        }
        // Out of the gun's reach: close in.
        if (walking && w && t->distance > w->gun().range * 0.7f && left < 20.0f) in->moveY = 1.0f;
        m_path.clear();
    } else {
        m_target = nullptr;
        in->zoomHold = false;
        // A lull with under two clips left and a box close by: fetch it.
        if (GameObject* box = set && lowOnAmmo(*set, 2.0f) ? nearestAmmoBox(*p, lullFetchRange) : nullptr) {
            walkTo(*p, box->transform().position(), box, dt);
            m_firedLastFrame = false;
            m_lastPos = p->transform().position();
            return;
        }
        // A lull: top the clip up.
        if (w && !w->isMelee() && w->clip() < w->gun().clip && w->reserve() > 0 && !w->reloading())
            in->reloadPress = true;
        if (walking) walk(*p, dt);
        if ((m_forgetUnreachable -= dt) <= 0.0f) m_unreachableGoals.clear();
        if (!walking || m_unreachable) {
            // Standing: look the field over; walking with nowhere to go, all the way round.
            float sweep = walking ? 40.0f * float(engine().time().time()) : 55.0f * std::sin(float(engine().time().time()) * 0.7f);
            Vec3 eye = p->eyePosition();
            float yaw = glm::radians(m_scanYaw + sweep);
            turnTowards(*p, eye + Vec3(std::sin(yaw), 0.0f, std::cos(yaw)) * 20.0f, dt, false);
        }
    }
    m_firedLastFrame = in->fireHold;
    m_lastPos = p->transform().position();
}

bool AutoplayBot::lowOnAmmo(rm::WeaponSet& set, float clips) const {
    rm::FpsWeapon* w = set.currentWeapon();
    if (!w || w->isMelee()) return false;
    int other = 0;
    for (int slot : {WeaponSlots::storedPrimary(), WeaponSlots::storedSecondary()})
        if (rm::FpsWeapon* o = set.weaponAt(slot); o && o != w && !o->isMelee()) other += o->clip() + o->reserve();
    return float(w->reserve() + other) < clips * float(w->gun().clip);
}

bool AutoplayBot::allDry(rm::WeaponSet& set) const {
    for (int slot : {set.currentIndex(), WeaponSlots::storedPrimary(), WeaponSlots::storedSecondary()})
        if (rm::FpsWeapon* o = set.weaponAt(slot); o && !o->isMelee() && o->clip() + o->reserve() > 0) return false;
    return true;
}

GameObject* AutoplayBot::nearestAmmoBox(rm::FpsPlayer& p, float range) const {
    Vec3 at = p.transform().position();
    GameObject* best = nullptr;
    float bestD = range;
    for (AmmoBox* b : engine().findObjectsOfType<AmmoBox>()) {
        if (b->used()) continue;
        float d = horizontal(b->transform().position(), at);
        // Standing levels keep their boxes at the player's feet.
        if (!walkingLevel() && d > useDistance + 2.0f) continue;
        if (d < bestD) {
            bestD = d;
            best = &b->gameObject();
        }
    }
    return best;
}

GameObject* AutoplayBot::nearestCoverZone(rm::FpsPlayer& p) const {
    Vec3 at = p.transform().position();
    GameObject* best = nullptr;
    // Standing, a player ducks where it stands unless the zone is a step away.
    float bestD = walkingLevel() ? coverReach : 3.0f;
    for (InvisiblePlayer* z : engine().findObjectsOfType<InvisiblePlayer>()) {
        float d = horizontal(z->transform().position(), at);
        if (d < bestD) {
            bestD = d;
            best = &z->gameObject();
        }
    }
    return best;
}

bool AutoplayBot::hiddenFromGang(rm::FpsPlayer& p, const Vec3& eye) const {
    bool hidden = true;
    rm::CharacterRegistry::eachCharacter(engine(), [&](rm::CharacterDamage* c) {
        if (!hidden || c->isDead() || c->isFriendly) return;
        auto* ai = c->gameObject().getComponent<rm::EnemyAI>();
        if (!ai || !c->gameObject().activeInHierarchy()) return;
        Vec3 theirs = c->transform().position() + Vec3(0.0f, ai->eyeHeight, 0.0f);
        if (glm::length(theirs - eye) > ai->viewRange) return;
        if (rm::ShooterQueries::lineOfSight(engine(), theirs, eye, &c->gameObject(), &p.gameObject())) hidden = false;
    });
    return hidden;
}

std::optional<Vec3> AutoplayBot::hiddenSpot(rm::FpsPlayer& p) const {
    auto* motor = p.gameObject().getComponent<rm::FpsMotor>();
    const float crouchEye = motor ? motor->crouchViewHeight : 0.9f;
    Vec3 at = p.transform().position();
    if (hiddenFromGang(p, at + Vec3(0.0f, crouchEye, 0.0f))) return at;
    rm::NavSystem* nav = engine().service<rm::NavSystem>();
    if (!nav || !nav->ready()) return std::nullopt;
    for (float r : {1.5f, 3.0f, 4.5f})
        for (int k = 0; k < 12; ++k) {
            float a = glm::radians(30.0f * float(k));
            Vec3 q = at + Vec3(std::cos(a), 0.0f, std::sin(a)) * r;
            rm::NavPathResult path = nav->world().findPath(at, q);
            if (!path.status.ok() || path.corners.empty() || horizontal(path.corners.back(), q) > 0.4f) continue;
            Vec3 spot = path.corners.back();
            // Never off a platform or a car: it might not get back up.
            if (std::abs(spot.y - at.y) > 0.12f) continue;
            if (hiddenFromGang(p, Vec3(spot.x, at.y + crouchEye, spot.z))) return spot;
        }
    return std::nullopt;
}

bool AutoplayBot::takeCover(rm::FpsPlayer& p, float dt) {
    auto* in = p.gameObject().getComponent<rm::FpsInput>();
    Vec3 at = p.transform().position();
    // Nobody has a line on it: reload where it stands.
    if (!m_inCover && hiddenFromGang(p, p.eyePosition())) return false;
    if (!m_inCover) {
        // Down again on the way back out: back to the same place after.
        if (!m_leavingZone) m_fightSpot = at;
        m_coverSearch = 0.0f;
        m_coverSpot.reset();
    }
    // A cover zone near by: into it, and nobody sees the bot at all.
    if (GameObject* zone = nearestCoverZone(p)) {
        if (!m_inCover) {
            ++m_coverTaken;
            // Back out clear of the zone's edge, not just to where it stood.
            const Vec3 c = zone->transform().position();
            auto* box = zone->getComponent<rm::BoxCollider>();
            const Vec3 size = box ? box->size() : Vec3(2.0f);
            const float clear = 0.5f * std::hypot(size.x, size.z) + 0.6f;
            Vec3 away(m_fightSpot.x - c.x, 0.0f, m_fightSpot.z - c.z);
            const float d = glm::length(away);
            if (d < clear) m_fightSpot = Vec3(c.x, m_fightSpot.y, c.z) + (d > 1e-3f ? away / d : Vec3(0, 0, -1)) * clear;
        }
        m_inCover = true;
        m_target = nullptr;
        if (!p.invisible) walkTo(p, zone->transform().position(), nullptr, dt);
        return true;
    }
    // Else the map's cover: crouched where no gun of the gang has a line.
    if ((m_coverSearch -= dt) <= 0.0f) {
        m_coverSearch = 0.5f;
        m_coverSpot = walkingLevel() ? hiddenSpot(p) : std::nullopt;
        if (!m_coverSpot) {
            auto* motor = p.gameObject().getComponent<rm::FpsMotor>();
            Vec3 eye = at + Vec3(0.0f, motor ? motor->crouchViewHeight : 0.9f, 0.0f);
            if (hiddenFromGang(p, eye)) m_coverSpot = at;
        }
    }
    if (!m_coverSpot) return false;
    if (!m_inCover) ++m_coverTaken;
    m_inCover = true;
    m_target = nullptr;
    // Down once there; running there upright is quicker.
    if (horizontal(*m_coverSpot, at) > 0.4f) walkTo(p, *m_coverSpot, nullptr, dt);
    else in->crouchHold = true;
    return true;
}

void AutoplayBot::switchGun(rm::WeaponSet& set) {
    for (auto& b : m_bridges) {
        if (!b || b->playerWeapon.get() != &set) continue;
        int other = b->primeG ? WeaponSlots::storedSecondary() : WeaponSlots::storedPrimary();
        rm::FpsWeapon* next = set.weaponAt(other);
        if (!next || next == set.currentWeapon() || (next->clip() == 0 && next->reserve() == 0)) return;
        b->changeGun();
        return;
    }
}

void AutoplayBot::describe(rm::Describer& d) const {
    static const char* phases[] = {"start", "playing", "ended", "left"};
    d.field("phase", phases[int(m_phase)]);
    d.field("shots", m_shots);
    d.field("target", m_target ? std::string_view(m_target->name()) : std::string_view(""));
    if (m_result) d.field("result", std::string_view(m_result->line()));
}
