// LevelPicture: see the header.
#include "tools/runner/LevelPicture.h"

#include <memory>

#include "screens/uMapPicture.h"
#include "screens/uSky.h"

namespace {
std::unique_ptr<TMapPicture> Picture;
}  // namespace

std::string HandOverToPictures(char** /*argv*/) { return ""; }

std::string OpenLevelPicture(const std::string& gameDir) {
  Picture = std::make_unique<TMapPicture>();
  const std::string fault = Picture->Open(LevelPictureWidth, LevelPictureHeight, gameDir);
  if (!fault.empty()) Picture.reset();
  return fault;
}

TMaster* LevelPictureScreen() { return Picture ? &Picture->Screen : nullptr; }

TSpriteQuad* LevelPictureQuad() { return Picture ? Picture->AppendSharedQuad() : nullptr; }

std::string WriteLevelPicture(TMap& map, const std::string& path, TBasic* behind) {
  return Picture ? Picture->WritePicture(map, path, behind) : "no picture open";
}

void CloseLevelPicture() { Picture.reset(); }

TMaster* CreateSky() {
  auto* holder = new TMaster();
  holder->Add(new TSky());
  return holder;
}
