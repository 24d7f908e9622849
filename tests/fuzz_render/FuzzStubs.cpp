// The few platform calls the readers' units name, for the fuzz programs:
// no file is ever opened by the fuzzed decoders.
#include <cstdio>
#include <string>

#include "platform/Files.h"

std::string ResolvePath(const std::string& systemPath) { return systemPath; }
bool FileExists(const std::string&) { return false; }
void ShowMessageBox(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }
