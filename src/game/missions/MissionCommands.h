#pragma once
// Script commands of the missions, for the headless scripted run:
//   mission load sheriff|gangster LEVEL [FILE]   build and load the level
//   mission hud start|pause|unpause|revive|watchvideo|replay|next|home
//   player place X Y Z [YAW]                     put the player somewhere
//   player aim PATH                              turn the view to an object
//   player fire [aimed]                          one shot of the current weapon
//   player damage AMOUNT                         hurt the player
//   player weapon SLOT                           switch weapon
// The app's start-up calls registerMissionCommands once.

namespace rm { class Application; }

void registerMissionCommands(rm::Application& app);
