// LevelPicture: the runner's picture of the level as the game draws it
// (--png) and the game's sky (--sky). Everything graphical of the runner is
// behind these functions: runner-png has them (LevelPicture.cpp), the
// headless runner only hands a run with --png or --sky over to runner-png
// (PictureHandOver.cpp), so it never loads a window, graphics or audio
// library.
#pragma once

#include <string>

class TBasic;
class TMap;
class TMaster;
class TSpriteQuad;

// Called first when the arguments ask for a picture or the sky: runner-png returns ""
// and draws; the headless runner starts runner-png from its own folder in
// its place with the same arguments and returns only when that fails, with
// the reason.
std::string HandOverToPictures(char** argv);

// The size of the picture, in pixels.
constexpr int LevelPictureWidth = 1024, LevelPictureHeight = 768;

// Opens the drawing (before the map is built): a picture of that size with
// the pictures of gameDir. An empty result means ready.
std::string OpenLevelPicture(const std::string& gameDir);
// What the game screen hands the map: none while no picture is open.
TMaster* LevelPictureScreen();
TSpriteQuad* LevelPictureQuad();
// The map as drawn now (over behind, when given), written as a PNG; an
// empty result means written.
std::string WriteLevelPicture(TMap& map, const std::string& path, TBasic* behind = nullptr);
void CloseLevelPicture();
// The game's sky (--sky), in a container of its own to step before the
// map as the game screen steps its first child; none in the headless
// runner, which hands such a run over to runner-png.
TMaster* CreateSky();
