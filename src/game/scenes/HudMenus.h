#pragma once
// What the gameplay scene adds to the HUD beyond the level's own dialogs:
// the marks of a fight (crosshair, hit marker, where a hit came from), the
// pause dialog's settings (look, view, volume, invert, touch controls) and
// its way into the layout editor of the control set being played. Both come
// back to the pause dialog when closed.
//
//   HUD/Crosshair, HUD/HitMarker, HUD/DamageMarker, HUD/SpottedMarker
//   HUD/SettingsDialog/{Sensitivity, FieldOfView, MasterVolume, InvertLook, OnScreenControls, Back}

class UIController;

class HudMenus {
public:
    static void build(UIController& hud);
};
