// Stand-ins for the reporting and path calls the readers make, so the fuzz
// targets build from the readers' sources alone. Reports are dropped.
#include <string>

#include "core/uT.h"
#include "platform/Files.h"

std::string ProgramDir;
void ReportMessage(const std::string&) {}
void ReportError(const std::string&) {}
void LogLine(const std::string&) {}
std::string CollectionPath(const std::string& fileName) { return "Collections/" + fileName; }
std::string ResolvePath(const std::string& systemPath) { return systemPath; }
bool FileExists(const std::string&) { return false; }
