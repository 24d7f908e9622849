// uMaster: the child list of TMaster and the walks over it. Containers never
// forward RestoreDeviceObjects or InvalidateDeviceObjects to their children:
// the screen root reaches every node through NextInTree.
#include "core/uMaster.h"

TMaster::TMaster() = default;

TMaster::~TMaster() { FreeChildren(); }

void TMaster::BeforeDestruction() { InvalidateDeviceObjects(); }

TBasic* TMaster::Add(TBasic* child) {
  child->Prev = Last;
  if (Last)
    Last->Next = child;
  else
    First = child;
  Last = child;
  child->Owner = this;
  ++Count;
  return child;
}

void TMaster::Unlink(TBasic* child) {
  if (Count == 1) {
    First = nullptr;
    Last = nullptr;
  } else if (child == First) {
    First = child->Next;
    First->Prev = child->Prev;
  } else if (child == Last) {
    Last = child->Prev;
    Last->Next = nullptr;
  } else {
    child->Prev->Next = child->Next;
    child->Next->Prev = child->Prev;
  }
  --Count;
}

void TMaster::Remove(TBasic* child, bool keep) {
  Unlink(child);
  if (keep) {
    child->Next = nullptr;
    child->Prev = nullptr;
  } else {
    FreeNode(child);
  }
}

bool TMaster::Contains(const TBasic* child) const {
  for (const TBasic* node = First; node; node = node->Next)
    if (node == child) return true;
  return false;
}

void TMaster::AddFirst(TBasic* child) {
  if (Contains(child)) Remove(child, true);
  child->Prev = nullptr;
  child->Next = First;
  if (First)
    First->Prev = child;
  else
    Last = child;
  First = child;
  child->Owner = this;
  ++Count;
}

void TMaster::MoveToEnd(TBasic* child) {
  if (Contains(child)) Remove(child, true);
  Add(child);
}

// Each child leaves the list before it is freed, so a destructor that looks
// at its owner finds a consistent list of the children still to go. The
// child's Owner stays set, as with Remove: a dialog hands the focus back
// through it.
void TMaster::FreeChildren() {
  while (First) {
    TBasic* child = First;
    Unlink(child);
    child->Next = nullptr;
    child->Prev = nullptr;
    FreeNode(child);
  }
}

void TMaster::Step() {
  BeforeStep();
  if (Dead) return;
  TBasic* child = First;
  while (child) {
    child->Step();
    ++child->Age;
    TBasic* next = child->Next;
    if (child->Dead) Remove(child, false);
    child = next;
  }
}

void TMaster::Render() {
  if (!Visible) return;
  for (TBasic* child = First; child; child = child->Next) child->Render();
}

void TMaster::BeforeStep() {}

bool TMaster::NextInTree(TBasic*& node) {
  if (auto* master = dynamic_cast<TMaster*>(node); master && master->First) {
    node = master->First;
    return true;
  }
  // An empty subtree ends here rather than wandering off to this
  // container's own siblings.
  if (node == this) return false;
  if (node->Next) {
    node = node->Next;
    return true;
  }
  for (TMaster* m = node->Owner; m && m != this; m = m->Owner) {
    if (m->Next) {
      node = m->Next;
      return true;
    }
  }
  return false;
}

std::string TMaster::ClassName() const { return "TMaster"; }
