/*
 * Holds the desktop options as one shared object, reads and writes them as JSON, and pushes the
 * input and audio ones into the engine. load() resets to defaults, parses the file and hands the
 * result to fromJson(), which overlays the members that are present and well typed, then bounds
 * the numbers. save() writes what toJson() gives. apply() passes on bindings, invert, mouse factor
 * and volume; the other fields are not pushed from here. Sensitivity lives apart in the preference
 * store, so neither the JSON nor a reset of this object touches it.
 */
#include "game/frontend/DesktopSettings.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/JsonReader.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/StaticReset.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/prefs/AtomicFile.h"
#include "platform/engine/prefs/PrefStore.h"
#include "platform/shooter/FpsLook.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace {
DesktopSettings g_current;
int g_failedSaves = 0;
// A static reset must clear all three pieces of shared state together: the settings, the path they
// came from and the failure count.
const bool g_reset = rm::registerStaticReset([] {
    g_current = DesktopSettings();
    DesktopSettings::filePath().clear();
    g_failedSaves = 0;
});

using Json = nlohmann::json;

// Reads one member into `out` when it has the right type; records the first fault.
template <class T> void read(const Json& j, const char* key, T& out, std::string& fault) {
    // A missing key is no fault and leaves `out` as it was. A float member accepts a whole number
    // such as 70, but an int member refuses 60.0.
    auto it = j.find(key);
    if (it == j.end()) return;
    bool ok = false;
    if constexpr (std::is_same_v<T, bool>)
        ok = it->is_boolean();
    else if constexpr (std::is_integral_v<T>)
        ok = it->is_number_integer();
    else
        ok = it->is_number();
    if (ok) {
        out = it->get<T>();
        return;
    }
    if (fault.empty()) fault = std::string("$.") + key + ": expected " + (std::is_same_v<T, bool> ? "true or false" : "a number");
}
} // namespace

std::string& DesktopSettings::filePath() {
    static std::string path;
    return path;
}

DesktopSettings& DesktopSettings::current() {
    (void)g_reset;
    return g_current;
}

float DesktopSettings::mouseDegreesPerCount(float stored) {
    constexpr float kCountsPerCm = 800.0f / 2.54f;
    // Interpolates by ratio: a stored 0.6 gives t = 0.5, so the result is the geometric mean of
    // about 0.0114 and 0.0762, some 0.0295 degrees a count, or 38.7 cm a turn.
    const float slowest = 360.0f / (kSlowestTurnCm * kCountsPerCm), fastest = 360.0f / (kFastestTurnCm * kCountsPerCm);
    const float t = (std::clamp(stored, kMinSensitivity, kMaxSensitivity) - kMinSensitivity) / (kMaxSensitivity - kMinSensitivity);
    return slowest * std::pow(fastest / slowest, t);
}

float DesktopSettings::turnCentimetres(float stored) {
    // The inverse of the mapping above: 0.2 comes back as 100 cm and 1.0 as 15 cm.
    return 360.0f / (mouseDegreesPerCount(stored) * 800.0f / 2.54f);
}

void DesktopSettings::applyMouse(rm::Engine& engine) {
    if (rm::InputSystem* input = engine.service<rm::InputSystem>()) {
        const float stored = sensitivity();
        // Dividing by the look's own factor cancels it when the look multiplies it back in, which
        // leaves exactly the degrees per count wanted.
        input->bindings().setMouseSensitivity(mouseDegreesPerCount(stored) / rm::FpsLook::sensitivityFor(stored));
    }
}

float DesktopSettings::sensitivity() {
    rm::PrefStore* prefs = rm::PrefStore::active();
    // Clamped on reading as well as on writing, since the stored preference may hold any number.
    return std::clamp(prefs ? prefs->getFloat("Sensitivity", 0.5f) : 0.5f, kMinSensitivity, kMaxSensitivity);
}

void DesktopSettings::setSensitivity(float value) {
    rm::PrefStore* prefs = rm::PrefStore::active();
    // clamp would let NaN through into the store, so non-finite values are dropped. Without a
    // store the change is dropped too.
    if (!prefs || !std::isfinite(value)) return;
    prefs->setFloat("Sensitivity", std::clamp(value, kMinSensitivity, kMaxSensitivity));
    prefs->save();
}

std::string DesktopSettings::fromJson(const std::string& text) {
    // The text never carries `muted`, so the reset on the next line would lose it.
    const bool mutedNow = muted;
    *this = DesktopSettings();
    muted = mutedNow;
    Json j;
    std::string error;
    // Both early returns leave the defaults in place, with `muted` kept.
    if (!rm::JsonReader::parse(text, j, error, kMaxDepth, kMaxFileBytes)) return error;
    if (!j.is_object()) return "$: expected a JSON object";
    std::string fault;
    read(j, "invertLook", invertLook, fault);
    read(j, "fieldOfView", fieldOfView, fault);
    read(j, "masterVolume", masterVolume, fault);
    read(j, "vsync", vsync, fault);
    read(j, "frameCap", frameCap, fault);
    read(j, "fullscreen", fullscreen, fault);
    read(j, "onScreenControls", onScreenControls, fault);
    // Out-of-range numbers read as the nearest allowed value.
    DesktopSettings defaults;
    // Tested before the clamp, which passes NaN through. A finite 200 becomes 110, but an infinite
    // value becomes the default 70.
    if (!std::isfinite(fieldOfView)) fieldOfView = defaults.fieldOfView;
    fieldOfView = std::clamp(fieldOfView, kMinFov, kMaxFov);
    if (!std::isfinite(masterVolume)) masterVolume = defaults.masterVolume;
    masterVolume = std::clamp(masterVolume, 0.0f, 1.0f);
    // Caps are a fixed list, so a stray 75 goes to the default 0 and not to its nearest neighbour,
    // 60.
    if (std::find(kFrameCaps.begin(), kFrameCaps.end(), frameCap) == kFrameCaps.end()) {
        if (fault.empty()) fault = "$.frameCap: expected one of 0, 30, 60, 120, 144, 240";
        frameCap = defaults.frameCap;
    }
    if (auto it = j.find("bindings"); it != j.end()) {
        // A fault in the bindings is returned only if no earlier member had one.
        std::string bad = bindings.fromJson(it->dump());
        if (!bad.empty() && fault.empty()) fault = "$.bindings: " + bad;
    }
    return fault;
}

std::string DesktopSettings::toJson() const {
    Json j;
    j["invertLook"] = invertLook;
    j["fieldOfView"] = fieldOfView;
    j["masterVolume"] = masterVolume;
    j["vsync"] = vsync;
    j["frameCap"] = frameCap;
    j["fullscreen"] = fullscreen;
    j["onScreenControls"] = onScreenControls;
    // With exceptions off, a failed parse gives a discarded value; the key is then left out, and a
    // later read keeps the default bindings.
    Json b = Json::parse(bindings.toJson(), nullptr, false);
    if (!b.is_discarded()) j["bindings"] = b;
    return j.dump(2) + "\n";
}

std::string DesktopSettings::load(const std::string& path, bool setAside) {
    *this = DesktopSettings();
    // A save killed half way leaves its temp file; the folder's one writer clears it.
    if (setAside) rm::AtomicFile::removeStaleTemps(path);
    Json j;
    std::string error;
    int read = 0;
    if (!rm::JsonReader::parseFile(path, j, error, kMaxDepth, kMaxFileBytes, &read) || !j.is_object()) {
        // No file is the normal first run: the defaults set above stand and no fault is returned.
        if (read == ENOENT) return {};
        // The text parsed but its top level is something else, such as an array, so the parser
        // gave no error of its own.
        if (error.empty()) error = path + ": $: expected a JSON object";
        // Not a settings file at all: keep it for the player, start from defaults.
        std::string where = "left where it is";
        // Set aside what is there but is no settings file; a folder we may not
        // read (a system error) has nothing of ours to keep.
        if (setAside && read <= 0) {
            int err = 0;
            std::string aside = rm::AtomicFile::setAside(path, err);
            where = aside.empty() ? std::string("could not be set aside: ") + std::strerror(err) : "kept as " + aside;
        }
        rm::Log::warning(error + "; " + where + ", starting from the default settings");
        return error;
    }
    // Goes through fromJson() so that a file and a plain string meet the same type and range
    // checks.
    std::string fault = fromJson(j.dump());
    if (!fault.empty()) {
        fault = path + ": " + fault;
        rm::Log::once(rm::LogLevel::Warning, "settings:" + path, fault + " (kept the default)");
    }
    return fault;
}

bool DesktopSettings::save(const std::string& path) const {
    std::error_code ec;
    std::filesystem::path target(path);
    // The error code is not looked at here; a folder that could not be made shows up as a failed
    // write below.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    rm::AtomicFile::Failure failure;
    if (rm::AtomicFile::write(path, toJson(), failure)) return true;
    // Counted on each failure, while the log line is keyed by path.
    ++g_failedSaves;
    rm::Log::once(rm::LogLevel::Warning, "settings-save:" + path,
                  fmt::format("saving {} failed at {} ({}); the previous file is kept", path,
                              rm::AtomicFile::stepName(failure.step), std::strerror(failure.error)));
    return false;
}

int DesktopSettings::failedSaves() { return g_failedSaves; }

void DesktopSettings::apply(rm::Engine& engine) const {
    if (rm::InputSystem* input = engine.service<rm::InputSystem>()) {
        // Name by name, so inputs the game defined for itself stay.
        rm::BindingTable& table = input->bindings();
        for (const rm::InputBinding& b : bindings.bindings()) table.setSources(b.name, b.sources);
        table.setInvertY(invertLook);
    }
    // Takes the sensitivity from the preference store, not from this object.
    applyMouse(engine);
    rm::AudioListener::setVolume(engine, volume());
}
