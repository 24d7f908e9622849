// Stand-ins for the reporting calls the readers make, so that every fuzz
// target builds from the readers' sources alone. Reports are dropped; paths
// and files go through the real platform/Files.
#include <string>

#include "core/uT.h"

std::string ProgramDir;
void ReportMessage(const std::string&) {}
void ReportError(const std::string&) {}
void LogLine(const std::string&) {}
void ShowMessageBox(const std::string&) {}
std::string CollectionPath(const std::string& fileName) { return "Collections/" + fileName; }
