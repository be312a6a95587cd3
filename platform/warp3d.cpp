/*
 * Copies the display modes into a linked list of heap nodes.
 */
#include "platform/warp3d.h"

#include "platform/picasso96.h"

W3DScreenMode* W3DGetScreenModeList() {
  W3DScreenMode* head = nullptr;
  // The link to fill next: head first, then the newest node's next.
  W3DScreenMode** tail = &head;
  int32_t count = DisplayModeCount();
  for (int32_t i = 0; i < count; ++i) {
    DisplayModeInfo mode = DisplayModeAt(i);
    *tail = new W3DScreenMode{mode.id, mode.width, mode.height, mode.depth, mode.windowed, nullptr};
    tail = &(*tail)->next;
  }
  return head;
}

void W3DFreeScreenModeList(W3DScreenMode* list) {
  while (list != nullptr) {
    // Read before delete ends the node.
    W3DScreenMode* next = list->next;
    delete list;
    list = next;
  }
}
