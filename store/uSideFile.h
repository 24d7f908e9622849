// uSideFile: a side file of the player store. What "Game.dat" does not hold
// (it keeps its own layout for good) lives in files of its own in
// "SavedData", each read and written with the store's rules:
// - the write replaces the file only once the new one is complete (old or
//   new contents, never a part), creating "SavedData" when needed;
// - temporaries of a save that died are deleted when the file is first read;
// - a damaged file (unreadable, larger than its limit, or refused by its
//   decoder) is reported, moved aside as "<name>.damaged-<n>" (the first
//   free n; a kept file is never replaced) and the program goes on as if
//   there were none, so nothing is lost;
// - a file that decodes with notes (values mended, bytes ignored) is copied
//   aside under such a name before any save writes over it;
// - when no copy can be kept aside, nothing is saved over the file while
//   the program runs.
// Each side file is one TSideFile with its name; the format is its owner's.
// Depends on: platform/Files (the replacing write, the resolver), core/uT
// (ProgramDir, the reports).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class TSideFile {
 public:
  // Decodes a whole file image: "" when it is good (notes may list what
  // was mended), else what is wrong with it.
  using TDecoder =
      std::function<std::string(std::span<const uint8_t> image, std::vector<std::string>& notes)>;

  // name: the file's name in "SavedData" ("Collections.dat"); who: the
  // unit named at the start of every report ("uCollections").
  TSideFile(std::string name, std::string who);

  // The system path: ProgramDir + "\SavedData\" + name.
  std::string Path() const;
  // Reads the file through decode. False when there is none or it was
  // damaged (then kept aside and reported): the owner starts empty. Files
  // larger than maxSize are damaged unread.
  bool Load(size_t maxSize, const TDecoder& decode);
  // Writes the file. False when the write failed (reported, so a failing
  // save is never taken for one that worked) or the file may not be
  // written over; the next save tries again.
  bool Save(std::span<const uint8_t> bytes);
  // Saving allowed again (a fresh program).
  void Reset() { MustStay = false; }

 private:
  std::string Name, Who;
  bool MustStay = false;
};

// Gives the file at a real path the first free name "<file>.damaged-<n>",
// never one that exists (a hard link where the file system has them, so
// the bytes stay whatever is later saved under the file's own name). With
// move the file's own name goes too. The new name, "" when it failed.
std::string KeepFileAside(const std::string& realPath, bool move);
