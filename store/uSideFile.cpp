// uSideFile: see the header.
#include "store/uSideFile.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <utility>

#include "core/uT.h"
#include "platform/Files.h"

namespace {

const char* const SideFolder = "\\SavedData";

std::string KeptName(const std::string& aside) {
  return std::filesystem::path(aside).filename().string();
}

}  // namespace

std::string KeepFileAside(const std::string& realPath, bool move) {
  for (int n = 1; n < 1000000; ++n) {
    const std::string aside = realPath + ".damaged-" + std::to_string(n);
    if (::link(realPath.c_str(), aside.c_str()) == 0) {
      if (move) ::unlink(realPath.c_str());  // a failure leaves two names: still safe
      return aside;
    }
    if (errno == EEXIST) continue;
    // No hard links on this file system: a copy, or a rename when moving.
    std::error_code ec;
    if (std::filesystem::exists(aside, ec)) continue;
    if (move)
      std::filesystem::rename(realPath, aside, ec);
    else
      std::filesystem::copy_file(realPath, aside, std::filesystem::copy_options::none, ec);
    return ec ? "" : aside;
  }
  return "";
}

TSideFile::TSideFile(std::string name, std::string who)
    : Name(std::move(name)), Who(std::move(who)) {}

std::string TSideFile::Path() const { return ProgramDir + SideFolder + "\\" + Name; }

bool TSideFile::Load(size_t maxSize, const TDecoder& decode) {
  MustStay = false;
  const std::string real = ResolvePath(Path());
  RemoveStaleReplacements(real);
  std::error_code ec;
  if (!std::filesystem::exists(real, ec)) return false;
  std::vector<uint8_t> image;
  std::string fault;
  const uintmax_t size = std::filesystem::file_size(real, ec);
  if (ec || !std::filesystem::is_regular_file(real, ec)) {
    fault = "it is not a readable file";
  } else if (size > maxSize) {
    fault = "the file has " + std::to_string(size) + " bytes, more than the " +
            std::to_string(maxSize) + " it may have";
  } else {
    std::ifstream file(real, std::ios::binary);
    image.resize(size_t(size));
    if (!file || !file.read(reinterpret_cast<char*>(image.data()), std::streamsize(size)))
      fault = "it cannot be read";
  }
  std::vector<std::string> notes;
  if (fault.empty()) fault = decode(image, notes);
  if (!fault.empty()) {
    const std::string aside = KeepFileAside(real, true);
    MustStay = aside.empty();
    ReportError(Who + ".Load: damaged file \"" + Path() + "\": " + fault +
                (aside.empty() ? "; it could not be kept aside, so nothing is saved over it"
                               : "; kept as \"" + KeptName(aside) + "\"") +
                "; going on without it");
    return false;
  }
  if (notes.empty()) return true;
  for (const std::string& note : notes) LogLine(Who + ".Load: " + note);
  const std::string aside = KeepFileAside(real, false);
  MustStay = aside.empty();
  LogLine(Who + ".Load: \"" + Name + "\" as it was is " +
          (aside.empty()
               ? std::string("kept in place: it could not be copied, so nothing is saved over it")
               : "kept as \"" + KeptName(aside) + "\""));
  return true;
}

bool TSideFile::Save(std::span<const uint8_t> bytes) {
  if (MustStay) {
    ReportError(Who + ".Save: not saved: \"" + Path() +
                "\" could not be kept aside and is not written over");
    return false;
  }
  const std::string folder = ResolvePath(ProgramDir + SideFolder);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  try {
    if (ec) throw TFileError{Who + ".Save: cannot create \"" + folder + "\": " + ec.message()};
    WriteFileReplacing(Path(), bytes, (Who + ".Save").c_str());
  } catch (const TFileError& e) {
    ReportError(e.Message);
    return false;
  }
  return true;
}
