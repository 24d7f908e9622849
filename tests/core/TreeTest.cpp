// The object tree: list operations, stepping and death, drawing, the walk,
// destruction order with the focus pointers, and the world matrix.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "core/uMaster.h"
#include "core/uPrior.h"

namespace {

std::vector<std::string> Events;

// A leaf that records what happens to it and may act during its step.
class TProbe : public TBasic {
 public:
  explicit TProbe(std::string name) : Name(std::move(name)) {}
  ~TProbe() override { Events.push_back("free " + Name + " age " + std::to_string(Age)); }
  void Step() override {
    Events.push_back("step " + Name);
    if (OnStep) OnStep(*this);
  }
  void Render() override { Events.push_back("render " + Name); }
  std::string Name;
  std::function<void(TProbe&)> OnStep;
};

// A container that records its hooks.
class TBox : public TMaster {
 public:
  explicit TBox(std::string name) : Name(std::move(name)) {}
  ~TBox() override { Events.push_back("free " + Name); }
  void BeforeStep() override { Events.push_back("before " + Name); }
  void InvalidateDeviceObjects() override { Events.push_back("invalidate " + Name); }
  std::string Name;
};

std::string NameOf(const TBasic* node) {
  if (auto* p = dynamic_cast<const TProbe*>(node)) return p->Name;
  if (auto* b = dynamic_cast<const TBox*>(node)) return b->Name;
  return "?";
}

// The children's names from First to Last, after checking every invariant
// of the list in both directions.
std::string Order(const TMaster& list) {
  std::string names;
  int32_t count = 0;
  const TBasic* prev = nullptr;
  for (const TBasic* node = list.First; node; node = node->Next) {
    EXPECT_EQ(node->Prev, prev) << "Prev of " << NameOf(node);
    EXPECT_EQ(node->Owner, &list) << "Owner of " << NameOf(node);
    names += NameOf(node);
    prev = node;
    ++count;
  }
  EXPECT_EQ(list.Last, prev);
  EXPECT_EQ(list.Count, count);
  return names;
}

class TreeTest : public ::testing::Test {
 protected:
  void SetUp() override { Events.clear(); }
  void TearDown() override {
    FreeNode(Root);
    KeyFocus = nullptr;
    MouseFocus = nullptr;
  }
  // Root with probes named by the letters of names.
  std::vector<TProbe*> Fill(const std::string& names) {
    std::vector<TProbe*> probes;
    for (char c : names) probes.push_back(Root->Add(new TProbe(std::string(1, c))));
    return probes;
  }
  TBox* Root = new TBox("root");
};

TEST_F(TreeTest, ListOperationsKeepOrderAndLinks) {
  const struct {
    const char* What;
    std::function<void(TMaster&, std::vector<TProbe*>&)> Op;
    const char* Expected;
  } cases[] = {
      {"remove first", [](TMaster& m, auto& p) { m.Remove(p[0], true); }, "23"},
      {"remove middle", [](TMaster& m, auto& p) { m.Remove(p[1], true); }, "13"},
      {"remove last", [](TMaster& m, auto& p) { m.Remove(p[2], true); }, "12"},
      {"move first to end", [](TMaster& m, auto& p) { m.MoveToEnd(p[0]); }, "231"},
      {"move last to end", [](TMaster& m, auto& p) { m.MoveToEnd(p[2]); }, "123"},
      {"last to front", [](TMaster& m, auto& p) { m.AddFirst(p[2]); }, "312"},
      {"first to front", [](TMaster& m, auto& p) { m.AddFirst(p[0]); }, "123"},
      {"kept node added back",
       [](TMaster& m, auto& p) {
         m.Remove(p[0], true);
         m.Add(p[0]);
       },
       "231"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    auto probes = Fill("123");
    c.Op(*Root, probes);
    EXPECT_EQ(Order(*Root), c.Expected);
    for (TProbe* probe : probes)
      if (!Root->Contains(probe)) FreeNode(probe);  // kept out of the list
    FreeNode(Root);
    Root = new TBox("root");
  }
}

TEST_F(TreeTest, RemoveWithKeepingDetachesButLeavesOwner) {
  TProbe* only = Fill("a")[0];
  EXPECT_EQ(Root->First, only);
  EXPECT_EQ(Root->Last, only);
  Root->Remove(only, true);
  EXPECT_EQ(Order(*Root), "");
  EXPECT_EQ(only->Owner, Root);
  EXPECT_EQ(only->Next, nullptr);
  EXPECT_EQ(only->Prev, nullptr);
  EXPECT_FALSE(Root->Contains(only));
  EXPECT_TRUE(Events.empty());
  Root->AddFirst(only);
  EXPECT_EQ(Order(*Root), "a");
  Root->Remove(only, false);
  EXPECT_EQ(Events, std::vector<std::string>{"free a age 0"});
}

TEST_F(TreeTest, StepAgesChildrenAndFreesTheDeadAfterTheirStep) {
  auto p = Fill("abc");
  p[0]->OnStep = [](TProbe& self) { self.Dead = 1; };
  // b flags a, which died already, and the later c; c dies one step on.
  p[1]->OnStep = [&](TProbe&) { p[2]->Dead = 1; };
  Root->Step();
  EXPECT_EQ(Events, (std::vector<std::string>{"before root", "step a", "free a age 1", "step b",
                                              "step c", "free c age 1"}));
  EXPECT_EQ(Order(*Root), "b");
  EXPECT_EQ(p[1]->Age, 1);
}

TEST_F(TreeTest, LaterSiblingFlaggedDiesAtItsOwnNextStep) {
  auto p = Fill("ab");
  p[1]->OnStep = [&](TProbe&) { p[0]->Dead = 1; };
  Root->Step();
  EXPECT_EQ(Order(*Root), "ab");
  Events.clear();
  p[1]->OnStep = nullptr;
  Root->Step();
  EXPECT_EQ(Events, (std::vector<std::string>{"before root", "step a", "free a age 2", "step b"}));
}

TEST_F(TreeTest, ChildAppendedDuringThePassStepsInTheSamePass) {
  auto p = Fill("a");
  p[0]->OnStep = [&](TProbe& self) {
    self.OnStep = nullptr;
    Root->Add(new TProbe("n"));
  };
  Root->Step();
  EXPECT_EQ(Events, (std::vector<std::string>{"before root", "step a", "step n"}));
}

TEST_F(TreeTest, DeadContainerRunsBeforeStepOnly) {
  auto* box = Root->Add(new TBox("box"));
  TProbe* inner = box->Add(new TProbe("x"));
  box->Dead = 1;
  Root->Step();
  // The container's own destructor body runs before its children go.
  EXPECT_EQ(Events, (std::vector<std::string>{"before root", "before box", "invalidate box",
                                              "free box", "free x age 0"}));
  EXPECT_EQ(Order(*Root), "");
  (void)inner;
}

TEST_F(TreeTest, InvisibleContainerStepsButDrawsNothing) {
  auto* box = Root->Add(new TBox("box"));
  box->Add(new TProbe("x"));
  Root->Add(new TProbe("y"));
  box->Visible = 0;
  Root->Render();
  Root->Step();
  EXPECT_EQ(Events, (std::vector<std::string>{"render y", "before root", "before box", "step x",
                                              "step y"}));
}

TEST_F(TreeTest, NextInTreeWalksPreOrderOnce) {
  auto* a = Root->Add(new TBox("A"));
  auto* a1 = a->Add(new TBox("A1"));
  a1->Add(new TProbe("A11"));
  a->Add(new TProbe("A2"));
  Root->Add(new TBox("B"));  // an empty container is visited like a leaf
  auto* c = Root->Add(new TBox("C"));
  c->Add(new TProbe("C1"));

  std::vector<std::string> visited;
  TBasic* node = Root;
  while (Root->NextInTree(node)) visited.push_back(NameOf(node));
  EXPECT_EQ(visited, (std::vector<std::string>{"A", "A1", "A11", "A2", "B", "C", "C1"}));

  // A subtree's walk stays inside it, also when it is empty.
  visited.clear();
  node = a;
  while (a->NextInTree(node)) visited.push_back(NameOf(node));
  EXPECT_EQ(visited, (std::vector<std::string>{"A1", "A11", "A2"}));
  TBasic* b = a->Next;
  node = b;
  EXPECT_FALSE(static_cast<TMaster*>(b)->NextInTree(node));
}

TEST_F(TreeTest, NextInTreeOnAnEmptyRootEndsAtOnce) {
  TBasic* node = Root;
  EXPECT_FALSE(Root->NextInTree(node));
}

TEST_F(TreeTest, DestructionInvalidatesThenFreesChildrenInOrder) {
  auto* box = Root->Add(new TBox("box"));
  box->Add(new TProbe("x"));
  box->Add(new TProbe("y"));
  Root->Add(new TProbe("z"));
  // A plain delete reaches the subclass's InvalidateDeviceObjects too.
  delete Root;
  Root = nullptr;
  EXPECT_EQ(Events,
            (std::vector<std::string>{"invalidate root", "free root", "invalidate box", "free box",
                                      "free x age 0", "free y age 0", "free z age 0"}));
}

// A node that hands the focus back to its owner when it goes, as a dialog
// does.
class TDialogProbe : public TProbe {
 public:
  using TProbe::TProbe;
  ~TDialogProbe() override {
    KeyFocus = Owner;
    MouseFocus = Owner;
  }
};

TEST_F(TreeTest, DestroyedNodesNeverKeepTheFocus) {
  TProbe* focused = Fill("f")[0];
  KeyFocus = focused;
  MouseFocus = focused;
  Root->Remove(focused, false);
  EXPECT_EQ(KeyFocus, nullptr);
  EXPECT_EQ(MouseFocus, nullptr);

  // The focus handed back to a container that is itself being freed.
  auto* screen = Root->Add(new TBox("screen"));
  KeyFocus = screen->Add(new TDialogProbe("dialog"));
  Root->Remove(screen, false);
  EXPECT_EQ(KeyFocus, nullptr);
  EXPECT_EQ(MouseFocus, nullptr);
}

// The point (px, py) through the node's world matrix, as a row vector.
std::pair<float, float> Transform(const TPrior& node, float px, float py) {
  D3DMATRIX m;
  node.GetWorldMatrix(m);
  EXPECT_EQ(m.m[3][3], 1.0f);
  EXPECT_EQ(m.m[2][2], 1.0f);
  return {px * m.m[0][0] + py * m.m[1][0] + m.m[3][0], px * m.m[0][1] + py * m.m[1][1] + m.m[3][1]};
}

TEST(PriorTest, WorldMatrixScalesThenRotatesThenMoves) {
  const float quarter = std::numbers::pi_v<float> / 2;
  const struct {
    const char* What;
    uint8_t Rotated, Scaled;
    float Angle, ScaleX, ScaleY;
    float WantX, WantY;  // where (1, 0.5) lands, before the move to (X, Y)
  } cases[] = {
      {"plain", 0, 0, quarter, 2, 3, 1, 0.5f},
      {"rotated", 1, 0, quarter, 2, 3, -0.5f, 1},
      {"scaled", 0, 1, quarter, 2, 3, 2, 1.5f},
      // Scaled first, so the 2 along x turns into 2 along y.
      {"scaled and rotated", 1, 1, quarter, 2, 3, -1.5f, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TPrior node;
    node.X = 0.5f;
    node.Y = -0.25f;
    node.Rotated = c.Rotated;
    node.Scaled = c.Scaled;
    node.Angle = c.Angle;
    node.ScaleX = c.ScaleX;
    node.ScaleY = c.ScaleY;
    auto [x, y] = Transform(node, 1, 0.5f);
    EXPECT_NEAR(x, c.WantX + 0.5f, 1e-6);
    EXPECT_NEAR(y, c.WantY - 0.25f, 1e-6);
  }
}

TEST(PriorTest, PlainNodeIsIdentityWithTranslationRow) {
  TPrior node;
  node.X = 0.5f;
  node.Y = -0.25f;
  node.Angle = 1;  // not applied without Rotated
  D3DMATRIX m;
  for (auto& row : m.m)
    for (float& v : row) v = 99;  // every entry must be written
  node.GetWorldMatrix(m);
  const float want[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0.5f, -0.25f, 0, 1}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(m.m[r][c], want[r][c]) << r << "," << c;
}

TEST(PriorTest, EdgesFollowTheCentreWithYUp) {
  TPrior node;
  node.SetWidth(0.5f);
  node.SetHeight(0.2f);
  node.SetLeft(-1);
  node.SetTop(1);
  EXPECT_FLOAT_EQ(node.X, -0.75f);
  EXPECT_FLOAT_EQ(node.Y, 0.9f);
  EXPECT_FLOAT_EQ(node.Left(), -1);
  EXPECT_FLOAT_EQ(node.Top(), 1);
}

}  // namespace
