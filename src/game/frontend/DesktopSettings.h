#pragma once
// What a desktop player sets beyond the touch game: look (invert, field of
// view), sound (master volume), display (vsync, frame cap, fullscreen), the
// key and gamepad bindings and whether the on-screen controls show. Kept in
// settings.json under the config folder; the look sensitivity stays the
// game's own "Sensitivity" preference, which the look code reads.
//
// Reading never fails hard: a missing file is the defaults, a bad value
// keeps its default and the first fault comes back as text (logged once).
// A file that is no settings file at all (not JSON, too deep, too large,
// not a regular file) is set aside as `settings.json.corrupt-<time>` with
// one log line, so the next save cannot destroy what the player may want.
// Saves go through the store's careful writer (AtomicFile).
// The window, camera and touch layers read current() when they start.

#include "platform/engine/input/BindingTable.h"

#include <array>
#include <string>

namespace rm {
class Engine;
} // namespace rm

class DesktopSettings {
public:
    static constexpr float kMinFov = 50.0f, kMaxFov = 110.0f;
    static constexpr float kMinSensitivity = 0.2f, kMaxSensitivity = 1.0f;
    // 0 is no cap.
    static constexpr std::array<int, 6> kFrameCaps{0, 30, 60, 120, 144, 240};
    static constexpr size_t kMaxFileBytes = size_t(1) << 20;
    static constexpr int kMaxDepth = 8;

    bool invertLook = false;
    float fieldOfView = 70.0f;
    float masterVolume = 1.0f;
    bool vsync = true;
    int frameCap = 0;
    bool fullscreen = false;
    // Off on the desktop: the controls still appear once a finger touches.
    bool onScreenControls = false;
    // The settings' sound switch, for this run only (never written): it
    // silences without touching the master volume, which comes back as it was.
    bool muted = false;
    rm::BindingTable bindings = rm::BindingTable::defaults();

    // A full turn of mouse look at 800 counts an inch: 100 cm at the
    // slowest sensitivity, 15 cm at the fastest, evenly spaced in ratio.
    static constexpr float kSlowestTurnCm = 100.0f, kFastestTurnCm = 15.0f;
    // Degrees of look a mouse count gives at a stored sensitivity.
    static float mouseDegreesPerCount(float stored);
    // The centimetres of mouse travel a full turn takes at 800 counts an inch.
    static float turnCentimetres(float stored);
    // The input system's mouse factor for the stored sensitivity (the look
    // multiplies its own factor on top).
    static void applyMouse(rm::Engine& engine);

    // The "Sensitivity" preference (0.5 when absent), clamped to its range.
    static float sensitivity();
    static void setSensitivity(float value);

    // Empty when all was read (or there was no file), else the first fault.
    // `setAside` false leaves a broken file where it is (a read-only run).
    std::string load(const std::string& path, bool setAside = true);
    std::string fromJson(const std::string& text);
    std::string toJson() const;
    // Temp file, fsync, rename, folder fsync: a crash leaves the old file or
    // the new one, and a failure leaves the old one. Failures are counted.
    bool save(const std::string& path) const;
    static int failedSaves();

    // What the listener plays at: the master volume, or nothing while muted.
    float volume() const { return muted ? 0.0f : masterVolume; }
    // Bindings and invert to the input system, the volume to audio.
    void apply(rm::Engine& engine) const;
    void resetBindings() { bindings.resetToDefaults(); }

    // The settings of this run, and the file they were read from (empty:
    // none; panels without a path of their own write there).
    static DesktopSettings& current();
    static std::string& filePath();

    bool operator==(const DesktopSettings&) const = default;
};
