#pragma once
// Tweens of one object: move, scale, rotate about an axis, alpha fades and
// plain values, each on a TweenTrack (delay, ease, once / restart /
// ping-pong, onComplete).
//
// The tweens of an object live in a Tween component on it, added by the
// first helper call, so they die with the object and pause while it is
// inactive, like everything else it does. They play on game time (a time
// scale of 0 holds them) unless their settings ask for unscaled time.
// Tweens advance in the update phase; one started from a tween's own
// callback (an onComplete chaining the next move) first advances next frame.
//
// Start values: a `from` given by the caller is applied at once; otherwise
// the current value is read when the delay ends, so a delayed move starts
// from wherever the object is by then. Several tweens on one property all
// write it; the last one to advance wins, as in the usual libraries. Cancel
// leaves the property where it is.
//
// Alpha belongs to the UI layer, so a fade takes a getter and a setter.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Transform.h"
#include "platform/tween/TweenTrack.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rm {

class GameObject;

struct AlphaTarget {
    std::function<float()> get;
    std::function<void(float)> set;
};

class Tween : public Component {
public:
    using Id = int;  // 0 is never a tween

    // Position (world or local) to `to`.
    static Id moveTo(GameObject& object, Vec3 to, TweenSettings settings, Space space = Space::World,
                     std::optional<Vec3> from = std::nullopt);
    // Local scale to `to`.
    static Id scaleTo(GameObject& object, Vec3 to, TweenSettings settings, std::optional<Vec3> from = std::nullopt);
    // Turns by `degrees` about `axis`: a world axis, or the object's own one.
    static Id rotateBy(GameObject& object, Vec3 axis, float degrees, TweenSettings settings,
                       Space space = Space::World);
    // Alpha from `from` (or the current alpha) to `to`, on `owner`.
    static Id fade(GameObject& owner, AlphaTarget target, float to, TweenSettings settings,
                   std::optional<float> from = std::nullopt);
    // Any float or vector, through a setter.
    static Id value(GameObject& owner, float from, float to, std::function<void(float)> set, TweenSettings settings);
    static Id vector(GameObject& owner, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                     TweenSettings settings, std::optional<Vec3> from = std::nullopt);

    static void cancelAll(GameObject& object);
    static bool cancel(GameObject& object, Id id);
    static bool isTweening(const GameObject& object);

    // The component side.
    Id add(TweenSettings settings, TweenTrack::Begin begin, TweenTrack::Apply apply);
    void cancelAll();
    bool cancel(Id id);
    bool isTweening(Id id) const;
    int count() const;

    void update() override;
    void describe(Describer& d) const override;

private:
    struct Entry {
        Id id;
        std::unique_ptr<TweenTrack> track;
    };
    std::vector<Entry> m_entries;
    Id m_nextId = 1;

    static Tween& on(GameObject& object);
};

} // namespace rm
