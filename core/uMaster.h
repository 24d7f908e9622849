// uMaster: TMaster, a tree node that owns an ordered, intrusive, doubly
// linked list of children, steps them, draws them and frees them. Children
// are stepped and drawn from First to Last, so a later child is drawn over
// an earlier one. Depends on: uBasic.
#pragma once

#include "core/uBasic.h"

class TMaster : public TBasic {
 public:
  int32_t Count = 0;    // children in the list
  uint8_t Visible = 1;  // 0: Render draws no child (they still step)
  TBasic* First = nullptr;
  TBasic* Last = nullptr;

  TMaster();
  // Frees every child, first to last (InvalidateDeviceObjects ran before,
  // from BeforeDestruction).
  ~TMaster() override;

  // Appends child, which comes in with no Next, and returns it; the typed
  // form lets constructors write `auto* b = Add(new TSomething)`.
  TBasic* Add(TBasic* child);
  template <typename T>
  T* Add(T* child) {
    Add(static_cast<TBasic*>(child));
    return child;
  }
  // Takes child (which must be in this list) out without touching its own
  // Next, Prev or Owner.
  void Unlink(TBasic* child);
  // Unlink, then free child, or with keep clear its Next and Prev and leave
  // it alive for reinsertion (its Owner still names this container).
  void Remove(TBasic* child, bool keep);
  bool Contains(const TBasic* child) const;
  // To the front of the list: the back of the drawing order.
  void AddFirst(TBasic* child);
  // To the end of the list: on top of everything this container draws.
  void MoveToEnd(TBasic* child);
  // Frees every child from First to Last; the list is empty afterwards.
  void FreeChildren();

  // Slot 4: BeforeStep, then (unless this container is dead) each child's
  // Step and Age + 1, freeing a child that is dead after its step. The next
  // child is read after the step, so children appended meanwhile step too.
  void Step() override;
  // Slot 6: every child's Render when Visible.
  void Render() override;

  // Slot 7: start of every Step, before any child, even when dead.
  virtual void BeforeStep();
  // Slot 8: one move of a depth-first, pre-order walk of this container's
  // subtree: start with node = this; each call moves node and returns true,
  // or returns false when the walk is over. The container itself is not
  // visited. The tree must not change during the walk.
  virtual bool NextInTree(TBasic*& node);

  std::string ClassName() const override;
  // Releases the device objects of the whole derived object.
  void BeforeDestruction() override;
};
