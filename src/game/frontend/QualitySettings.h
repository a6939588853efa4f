#pragma once
// The graphics preset in use, by index into the renderer's list (Low,
// Medium, High, Ultra). The settings panel sets it; the renderer reads it
// each frame and rebuilds what the preset changes when the index moves.
// One value for the whole run, like the engine's global volume.

#include <string>
#include <vector>

class QualitySettings {
public:
    static const std::vector<std::string>& names();
    static int count() { return int(names().size()); }
    static int current() { return s_current; }
    // Out-of-range indices clamp to the nearest preset.
    static void setQualityLevel(int index);
    // Grows by one on every change, so a reader can tell it moved.
    static int changes() { return s_changes; }

private:
    static int s_current;
    static int s_changes;
};
