// Messages: the hand-over of reported texts to the message display program.
#include "platform/Messages.h"

#include <iostream>

bool HandOverMessage(const std::string& programDir, const std::string& text) {
  (void)programDir;
  std::cerr << text << std::endl;
  return true;
}
