/*
 * Runs tweens on a game object through a single component that holds its tracks. The static
 * starters wrap a property in two callbacks, one that captures the start value and one that
 * applies the eased fraction, and add() stores them as a track. update() advances the running
 * tracks, then removes the stopped ones. Cancelling only stops a track, so entries can outlive
 * their tweens until that sweep, and the queries therefore test running() rather than presence. A
 * starter that has nothing to drive returns 0 instead of an id.
 */
#include "platform/tween/Tween.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"

#include <algorithm>
#include <memory>

namespace rm {
namespace {

// From + (to - from) * eased; shake and punch come back by their curves.
Vec3 mix(const Vec3& from, const Vec3& to, float e) { return from + (to - from) * e; }

} // namespace

// Finds or creates the component, so all tweens started on an object share one list and
// cancelAll() reaches them together.
Tween& Tween::on(GameObject& object) {
    if (Tween* t = object.getComponent<Tween>()) return *t;
    return *object.addComponent<Tween>();
}

Tween::Id Tween::add(TweenSettings settings, TweenTrack::Begin begin, TweenTrack::Apply apply) {
    Id id = m_nextId++;
    // Each track has its own allocation, so its address holds when the vector grows during a
    // callback.
    m_entries.push_back({id, std::make_unique<TweenTrack>(std::move(settings), std::move(begin), std::move(apply))});
    return id;
}

Tween::Id Tween::vector(GameObject& owner, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                        TweenSettings settings, std::optional<Vec3> from) {
    if (!set) return 0;
    // An explicit start value is applied at once, so it already shows during a delay.
    if (from) set(*from);
    // Shared by both callbacks: the start value read when the delay ends.
    auto start = std::make_shared<Vec3>(from ? *from : Vec3(0.0f));
    auto begin = [start, get, hasFrom = from.has_value()] {
        // With neither a start value nor a getter, the tween starts from the zero vector.
        if (!hasFrom && get) *start = get();
    };
    auto apply = [start, set, to](float e) { set(mix(*start, to, e)); };
    return on(owner).add(std::move(settings), std::move(begin), std::move(apply));
}

Tween::Id Tween::moveTo(GameObject& object, Vec3 to, TweenSettings settings, Space space, std::optional<Vec3> from) {
    // The callbacks keep this raw pointer; the tween sits on the same object as the transform it
    // moves.
    Transform* t = &object.transform();
    if (space == Space::World)
        return vector(object, [t] { return t->position(); }, [t](Vec3 p) { t->setPosition(p); }, to,
                      std::move(settings), from);
    return vector(object, [t] { return t->localPosition(); }, [t](Vec3 p) { t->setLocalPosition(p); }, to,
                  std::move(settings), from);
}

Tween::Id Tween::scaleTo(GameObject& object, Vec3 to, TweenSettings settings, std::optional<Vec3> from) {
    Transform* t = &object.transform();
    return vector(object, [t] { return t->localScale(); }, [t](Vec3 s) { t->setLocalScale(s); }, to,
                  std::move(settings), from);
}

Tween::Id Tween::rotateBy(GameObject& object, Vec3 axis, float degrees, TweenSettings settings, Space space) {
    // A zero axis has no direction and normalizing it would give NaN, so no tween is made.
    if (glm::length(axis) <= 0.0f) return 0;
    Transform* t = &object.transform();
    Vec3 unit = glm::normalize(axis);
    auto start = std::make_shared<Quat>(1.0f, 0.0f, 0.0f, 0.0f);
    auto begin = [start, t, space] { *start = space == Space::World ? t->rotation() : t->localRotation(); };
    auto apply = [start, t, space, unit, degrees](float e) {
        // The turn is rebuilt from the stored start each time, so errors do not add up. Easing the
        // angle itself also allows more than a full turn: 720 degrees at e = 0.5 is 360. The world
        // turn multiplies on the left, the local one on the right.
        Quat turn = angleAxis(degrees * e, unit);
        if (space == Space::World) t->setRotation(turn * *start);
        else t->setLocalRotation(*start * turn);
    };
    return on(object).add(std::move(settings), std::move(begin), std::move(apply));
}

Tween::Id Tween::value(GameObject& owner, float from, float to, std::function<void(float)> set,
                       TweenSettings settings) {
    if (!set) return 0;
    set(from);
    // The fraction is not clamped, so overshooting curves pass the target: 10 to 20 at e = 1.1
    // sets 21. The start is given, so no begin callback is needed.
    auto apply = [set, from, to](float e) { set(from + (to - from) * e); };
    return on(owner).add(std::move(settings), nullptr, std::move(apply));
}

Tween::Id Tween::fade(GameObject& owner, AlphaTarget target, float to, TweenSettings settings,
                      std::optional<float> from) {
    if (!target.set) return 0;
    if (from) target.set(*from);
    // Without a start value or a getter the fade begins at 1.
    auto start = std::make_shared<float>(from ? *from : 1.0f);
    auto begin = [start, get = target.get, hasFrom = from.has_value()] {
        if (!hasFrom && get) *start = get();
    };
    auto apply = [start, set = target.set, to](float e) { set(*start + (to - *start) * e); };
    return on(owner).add(std::move(settings), std::move(begin), std::move(apply));
}

void Tween::cancelAll(GameObject& object) {
    if (Tween* t = object.getComponent<Tween>()) t->cancelAll();
}

bool Tween::cancel(GameObject& object, Id id) {
    Tween* t = object.getComponent<Tween>();
    return t && t->cancel(id);
}

bool Tween::isTweening(const GameObject& object) {
    const Tween* t = object.getComponent<Tween>();
    return t && t->count() > 0;
}

// Leaves the entries in place, so a callback may call it while update() is walking the list.
void Tween::cancelAll() {
    for (auto& e : m_entries) e.track->cancel();
}

// False for an unknown id and also for a tween that has already stopped but is not yet swept.
bool Tween::cancel(Id id) {
    for (auto& e : m_entries)
        if (e.id == id && e.track->running()) {
            e.track->cancel();
            return true;
        }
    return false;
}

bool Tween::isTweening(Id id) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [id](const Entry& e) { return e.id == id && e.track->running(); });
}

// Counts running tracks only, as stopped ones stay in the list until the next sweep.
int Tween::count() const {
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
                                          [](const Entry& e) { return e.track->running(); }));
}

void Tween::update() {
    const GameTime& time = engine().time();
    const float scaled = time.deltaTime();
    const float unscaled = time.unscaledDeltaTime();
    // Callbacks may add or cancel tweens: walk only what was there, by index
    // (the vector may grow), and sweep afterwards.
    const size_t n = m_entries.size();
    for (size_t i = 0; i < n; ++i) {
        // Take the track's pointer, not a reference to the entry: advancing may add a tween and
        // move the entries.
        TweenTrack* track = m_entries[i].track.get();
        if (track->running()) track->advance(track->settings().unscaledTime ? unscaled : scaled);
    }
    // Also removes tweens cancelled by callbacks during the walk; those added meanwhile stay and
    // first advance on the next update.
    std::erase_if(m_entries, [](const Entry& e) { return !e.track->running(); });
}

void Tween::describe(Describer& d) const { d.field("tweens", count()); }

} // namespace rm
