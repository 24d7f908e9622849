// uFonts: the eleven texture fonts every screen and widget writes with.
// The screen root loads them when it is created and empties these when it
// goes; until then, and headless, they are none.
// Depends on: uITF.
#pragma once

class TIndexedTextureFont;

extern TIndexedTextureFont* FontBWComic16;
extern TIndexedTextureFont* FontComic16;
extern TIndexedTextureFont* FontComic24;
extern TIndexedTextureFont* FontYellowMyriad21;
extern TIndexedTextureFont* FontHaettenschweiler;
extern TIndexedTextureFont* FontMenu0;
extern TIndexedTextureFont* FontMenu1;
extern TIndexedTextureFont* FontMenu2;
extern TIndexedTextureFont* FontGameMenu0;
extern TIndexedTextureFont* FontGameMenu1;
extern TIndexedTextureFont* FontGameMenu2;
