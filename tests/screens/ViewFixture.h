// A level played for real with the game screen's drawing helpers: the map
// view at 1024 x 768, the shared quad and (with SimpleAnime) the batched
// cells on a null device, and a quad that records what is drawn.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/uOptions.h"
#include "core/uFrame.h"
#include "game/fixtures/PlayFixture.h"
#include "game/uCells.h"
#include "game/uLevelSession.h"
#include "game/uMapWin.h"
#include "platform/Graphics.h"
#include "render/uDebug.h"
#include "render/uStateBlocks.h"
#include "render/uTex.h"
#include "render/uV.h"
#include "screens/uGameRect.h"

namespace view {

// One Render of the recording quad: what it showed and where.
struct TDraw {
  int32_t Slot = -1;
  int32_t Half = 0;
  int32_t Orientation = 0, Mirror = 0;
  float X = 0, Y = 0, W = 0, H = 0;
  bool Span = false;
  bool BeginDraw = false;  // a BeginDraw, not a draw
};

class TRecordingQuad : public TSpriteQuad {
 public:
  std::vector<TDraw> Draws;
  TDraw Now;
  uint32_t Color = 0xFFFFFFFFu;
  int32_t Block = 16;
  void SetTextureSlot(int32_t slot) override { Now.Slot = slot; }
  void SetCellTexture(uint8_t code, int32_t x, int32_t y) override { Now.Slot = CellPicture(x, y, code); }
  void SetSizeCells(float w, float h) override { Now.W = w, Now.H = h; }
  void PlaceAligned(int32_t o, int32_t m, float y, float x) override {
    Now.Orientation = o, Now.Mirror = m, Now.X = x, Now.Y = y, Now.Span = false;
  }
  void PlaceRotated(float y, float x, float w, float h, float) override {
    Now.X = x, Now.Y = y, Now.W = w, Now.H = h, Now.Span = false;
  }
  void Deform(float, float, float, float, float, float, float, float) override {}
  void SetTexHalf(int32_t n) override {
    if (n >= 0 && n <= 4) Now.Half = n;
  }
  void ResetTexCoords() override { Now.Half = 0; }
  void SetQuadColor(uint32_t c) override { Color = c; }
  uint32_t QuadColor() const override { return Color; }
  void SetStateBlock(int32_t b) override { Block = b; }
  int32_t StateBlock() const override { return Block; }
  void SetTextureFactor(uint32_t) override {}
  void Render() override { Draws.push_back(Now); }
  void BeginDraw() override {
    TDraw d;
    d.BeginDraw = true;
    Draws.push_back(d);
  }
  void PlaceSpan(float ya, float xa, float, float, float, float, float, float) override {
    Now.X = xa, Now.Y = ya, Now.Span = true;
  }
  void Shift(float, float) override {}
};

// The game screen as the map sees it: the headless counters, plus the
// screen node that owns the shared quad and the batched cells.
class TViewHost : public THeadlessGame {
 public:
  TMaster Screen;
  TMaster* DrawingScreen() override { return &Screen; }
  TSpriteQuad* AppendSharedQuad() override { return Screen.Add(new TGameRect); }
};

class ViewFixture : public play::PlayFixture {
 protected:
  TViewHost ViewHost;
  TStateBlockDepot* Depot = nullptr;
  TTexArr* Table = nullptr;

  void SetUp() override {
    PlayFixture::SetUp();
    Options = TOptionsRec{};
    InitPixelTables(1024, 768);
    SelectGraphicsBackEnd(TGraphicsBackEnd::Null);
    D3D = Direct3DCreate8(220);
    ASSERT_NE(D3D, nullptr);
    D3DPRESENT_PARAMETERS p{};
    p.Windowed = 1;
    p.BackBufferWidth = 1024;
    p.BackBufferHeight = 768;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    ASSERT_EQ(D3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0x22, &p, &D3DDevice), D3D_OK);
    Depot = new TStateBlockDepot;
    Depot->RestoreDeviceObjects();
    for (const char* stand : {"Textures/Menu0Back.tga", "Textures/Tarvik/Publisher1_logo.tga"}) {
      std::filesystem::create_directories((Dir / stand).parent_path());
      std::ofstream(Dir / stand) << "x";
    }
    Table = new TTexArr(0);
    TargetCellSize = CellSizeOfPixels(64);
    ViewLeft = ViewTop = 0;
    CellSize = 0;
  }
  void TearDown() override {
    CloseMap();
    ViewHost.Screen.FreeChildren();
    delete Table;
    delete Depot;
    ReleaseTextureCache();
    if (D3DDevice) D3DDevice->Release();
    D3DDevice = nullptr;
    if (D3D) D3D->Release();
    D3D = nullptr;
    ViewLeft = ViewTop = CellSize = 0;
    ViewWidth = ViewHeight = CellScale = 0;
    TargetCellSize = 0;
    PlayFixture::TearDown();
  }

  // As the game screen builds a level: seed, map, counters, then the view.
  void Show(const play::TLevelText& level, bool batched) {
    TLevelEntry entry;
    ASSERT_EQ(ParseLevelSource(play::SourceOf(level), entry), "");
    CloseMap();
    ViewHost.Screen.FreeChildren();
    Options.SimpleAnime = batched ? 1 : 0;
    Session = std::make_unique<TLevelSession>(ViewHost, &entry);
    Map = &Session->Map();
    ASSERT_TRUE(Map->Loaded) << Map->LoadError;
    InitView();
  }
  void ShowRows(const std::vector<std::string>& rows, bool batched = false) {
    play::TLevelText level;
    level.Rows = rows;
    Show(level, batched);
  }
  // The error log written so far.
  std::string Log() const {
    std::ifstream f(Dir / "Error.log", std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }

  // A level of w x h cells: Ice Wall round it, Nibbit at (x, y), the rest
  // filled with fill.
  static std::vector<std::string> Box(int32_t w, int32_t h, int32_t x, int32_t y, char fill = ' ') {
    std::vector<std::string> rows(size_t(h), std::string(size_t(w), fill));
    for (int32_t i = 0; i < w; ++i) rows[0][size_t(i)] = rows[size_t(h - 1)][size_t(i)] = '0';
    for (auto& r : rows) r[0] = r[size_t(w - 1)] = '0';
    rows[size_t(y)][size_t(x)] = '@';
    return rows;
  }
};

}  // namespace view
