#pragma once
// A small developer scene ("UiCheck", with --dev) holding one button and the
// popup service, so a scripted run can check taps, popups and dumps end to
// end without the menus.

namespace rm {
class Engine;
}

void registerUiCheckScene(rm::Engine& engine);
