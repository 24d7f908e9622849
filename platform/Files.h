// Files: the one resolver from the system's paths to real paths. Paths in
// the game are written with backslashes ("\Textures\Menu0Back.tga") and
// compared without regard to case; every file access goes through here.
#pragma once

#include <string>

// Turns a system path into a real one: backslashes become slashes, and each
// component is matched without regard to case against the entries that
// exist (an exact match wins). Components that do not exist keep their
// spelling, so a path to a file about to be created resolves too.
std::string ResolvePath(const std::string& systemPath);

bool FileExists(const std::string& systemPath);
bool DirectoryExists(const std::string& systemPath);

// The current directory as a real path without a trailing separator.
std::string CurrentDirectory();
