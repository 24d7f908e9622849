// uBasic: TBasic, the node of the object tree, and the two focus pointers.
// A node knows its owner and siblings, counts its age in steps and can be
// flagged to die; its owner (a TMaster) does the rest. Depends on: uT.
#pragma once

#include <cstdint>
#include <new>
#include <string>

class TMaster;

class TBasic {
 public:
  TMaster* Owner = nullptr;  // the container whose list holds this node
  TBasic* Next = nullptr;    // next sibling; none for the last
  TBasic* Prev = nullptr;    // previous sibling; none for the first
  int32_t Age = 0;           // steps taken while in a list (the owner counts)
  uint8_t Dead = 0;          // asks the owner to free the node after its next step

  TBasic();
  // Empties KeyFocus and MouseFocus where they name this node (last of
  // all, after the subclasses' destructors).
  virtual ~TBasic();
  // `delete node` first runs BeforeDestruction with the whole object alive,
  // so virtual calls reach the most derived class (a container releases its
  // device objects there), then destroys and frees it. Nodes are never
  // over-aligned.
  void operator delete(TBasic* node, std::destroying_delete_t);
  TBasic(const TBasic&) = delete;
  TBasic& operator=(const TBasic&) = delete;

  // Slot 0: a key (virtual-key code) offered to the node; true when handled.
  virtual bool KeyEvent(uint16_t key);
  // Slot 1: the mouse object changed. Nodes that can receive the mouse
  // override it; the default shows a message box saying it is not supported.
  virtual void MouseEvent();
  // Slot 2: creates the node's device objects; 0 or a negative result code.
  virtual int32_t RestoreDeviceObjects();
  // Slot 3: releases them. Alternates with slot 2 any number of times.
  virtual void InvalidateDeviceObjects();
  // Slot 4: one fixed simulation step.
  virtual void Step();
  // Slot 5: sets the device state for the node's next draw (visuals only).
  virtual void PrepareRender();
  // Slot 6: draws the node (containers: their children).
  virtual void Render();

  // The class's own name, for log lines about a node.
  virtual std::string ClassName() const;

  // Runs just before the node is deleted, with the most derived class still
  // whole. Nothing by default.
  virtual void BeforeDestruction();
};

// The node that receives the keys the screen root forwards, and the node
// whose MouseEvent the frame calls after every mouse message. Both start
// empty and are emptied when the node they name is destroyed.
extern TBasic* KeyFocus;
extern TBasic* MouseFocus;

// Frees a node that is in no list; nullptr is allowed. The same as delete.
void FreeNode(TBasic* node);
