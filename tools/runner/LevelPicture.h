// LevelPicture: the runner's picture of the level as the game draws it
// (--png). Everything graphical of the runner is behind these functions,
// so a runner without --png never opens a display.
#pragma once

#include <string>

class TBasic;
class TMap;
class TMaster;
class TSpriteQuad;

// Opens the drawing (before the map is built): a 1024 x 768 picture with
// the pictures of gameDir. An empty result means ready.
std::string OpenLevelPicture(const std::string& gameDir);
// What the game screen hands the map: none while no picture is open.
TMaster* LevelPictureScreen();
TSpriteQuad* LevelPictureQuad();
// The map as drawn now (over behind, when given), written as a PNG; an
// empty result means written.
std::string WriteLevelPicture(TMap& map, const std::string& path, TBasic* behind = nullptr);
void CloseLevelPicture();
