// uCells: TCells, the batched static-cell renderer (SimpleAnime 1). It
// lists the cells of each kind inside the window the view covers and
// draws each kind with one texture in one call; all cells of a kind
// animate together, driven by StepCounter alone. The lists are rebuilt
// only when a static picture changes (ChangedKinds) or the view crosses a
// cell boundary, and the vertex buffer is written only after a rebuild:
// between rebuilds a frame costs one world matrix and one draw per kind.
// The window, the lists and the cell templates grow with the display (a
// large display at a small zoom covers more than 160 x 120 cells), so no
// cell is ever left out.
// Depends on: uBasic, uV, uMapWin (the window size), uGameObjects (grid,
// kinds, ChangedKinds), uMap (Age), uDebug, uStateBlocks, uTex, uT.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/uBasic.h"
#include "render/uV.h"

class TCells : public TBasic {
 public:
  // One listed cell of a kind.
  struct TEntry {
    int32_t X, Y;
    uint8_t Direct;
  };

  static constexpr uint32_t PrimitiveType = D3DPT_TRIANGLELIST;
  static constexpr uint32_t VertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;  // 322
  static constexpr int32_t VerticesPerCell = 6;
  static constexpr int32_t VertexStride = 24;
  static constexpr int32_t BytesPerCell = VerticesPerCell * VertexStride;
  // The templates cover at least this many columns and rows.
  static constexpr int32_t TemplateColumns = 160;
  static constexpr int32_t TemplateRows = 120;
  // Room each kind list has from the start; lists grow beyond it.
  static constexpr int32_t KindListSize = 3072;

  int32_t BufferSize = 0;  // bytes: WinCellsX x WinCellsY cells
  IDirect3DVertexBuffer8* Buffer = nullptr;
  float OffsetX = 0, OffsetY = 0, Scale = 0;  // the world transform
  uint32_t Diffuse = 0xFFFFFFFF;
  // Six vertices per cell of the window, [column][row], in cells, y up.
  int32_t TemplateCols = 0, TemplateRowsBuilt = 0;
  std::vector<TVertex5> Templates;
  int32_t WinLeft = 0, WinTop = 0, WinRight = -1, WinBottom = -1;

  // Becomes CellBatch; ChangedKinds := empty.
  TCells();
  // CellBatch := none when it is this.
  ~TCells() override;

  int32_t RestoreDeviceObjects() override;  // CreateBuffer; 0
  void InvalidateDeviceObjects() override;  // releases Buffer
  void Step() override {}
  void Render() override {}  // the map draws it

  // The buffer for the current window (recreated only when its size
  // changes; the contents follow at the next Draw).
  virtual void CreateBuffer();
  // Templates covering columns x rows cells (at least 160 x 120).
  virtual void BuildTemplates(int32_t columns, int32_t rows);
  // Rebuild when needed, then every kind 1..32 in order.
  virtual void Draw();
  // Stream, format, state block, filtering and world transform.
  virtual void PrepareDraw();
  virtual void DrawType(int32_t kind);
  // Writes kind's cells at its place in the buffer; its triangle count.
  virtual int32_t FillKind(int32_t kind);
  // The lists of the window at the view's corner; ChangedKinds := empty.
  virtual void Rebuild();
  virtual void GetWorldMatrix(D3DMATRIX& out) const;

  // The texture slot kind k shows now, or NoPicture.
  int32_t KindPicture(int32_t kind) const;
  // The listed cells of kind k.
  const std::vector<TEntry>& KindList(int32_t kind) const { return Lists[size_t(kind)]; }
  // Rebuilds since creation (for the tests of the rebuild rule).
  int64_t Rebuilds = 0;

  std::string ClassName() const override { return "TCells"; }

 private:
  std::array<std::vector<TEntry>, 33> Lists;
  // First vertex of each kind in Buffer after the last fill.
  std::array<int32_t, 33> FirstVertex{};
  std::array<int32_t, 33> Triangles{};
  bool Filled = false;  // the buffer holds the current lists
  void FillAll();
};

// The batched renderer, present only with SimpleAnime 1 and a screen.
extern TCells* CellBatch;
