// uFonts: the font globals, filled by the screen root.
#include "render/uFonts.h"

TIndexedTextureFont* FontBWComic16 = nullptr;
TIndexedTextureFont* FontComic16 = nullptr;
TIndexedTextureFont* FontComic24 = nullptr;
TIndexedTextureFont* FontYellowMyriad21 = nullptr;
TIndexedTextureFont* FontHaettenschweiler = nullptr;
TIndexedTextureFont* FontMenu0 = nullptr;
TIndexedTextureFont* FontMenu1 = nullptr;
TIndexedTextureFont* FontMenu2 = nullptr;
TIndexedTextureFont* FontGameMenu0 = nullptr;
TIndexedTextureFont* FontGameMenu1 = nullptr;
TIndexedTextureFont* FontGameMenu2 = nullptr;
