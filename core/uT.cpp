// uT: the error log, the reporting calls and the program folder. The log is
// opened, appended and closed for every line so it is complete up to the last
// line even when the program stops abruptly.
#include "core/uT.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <sstream>
#include <vector>

#include "core/uUtil.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/System.h"

// Until InitProgramDir runs (in tests and tools that never call it) the
// folder is the current one, never the empty text, whose paths ("\Error.log")
// would name the file system's root.
std::string ProgramDir = ".";
const char* const ErrorLogName = "Error.log";

void InitProgramDir() { ProgramDir = CurrentDirectory(); }

std::string ErrorLogPath() { return ProgramDir + "\\" + ErrorLogName; }

std::string CollectionPath(const std::string& fileName) {
  return ProgramDir + "\\Collections\\" + fileName;
}

// [SECTION] The log file

// A log larger than this is dropped at start; one of exactly this size stays.
static constexpr int64_t kErrorLogLimit = 204800;

static const std::string kStarLine(64, '*');
// The settings reader refuses larger files (config's OptionsMaxBytes); the
// log does not copy them either.
static constexpr int64_t kOptionsCopyLimit = 16384;
static const char* const kOptionsHeader =
    "****-----------------------Options.txt----------------------****";
static const char* const kOptionsFooter =
    "****--------------------------------------------------------****";
static_assert(std::char_traits<char>::length(
                  "****-----------------------Options.txt----------------------****") == 64);
static_assert(std::char_traits<char>::length(
                  "****--------------------------------------------------------****") == 64);

[[noreturn]] static void ThrowFileError(const std::string& what, const std::string& path,
                                        int error) {
  throw TFileError{what + " \"" + path + "\": " + std::strerror(error)};
}

// Appends the lines, each ended by CR LF, in one open-write-close. Only a
// regular file is written, never through a link placed under its name (nor
// a pipe, which would hold the game until someone read it).
static void AppendLines(const std::vector<std::string>& lines) {
  const std::string path = ResolvePath(ErrorLogPath());
  const int fd = OpenFileToAppend(ErrorLogPath());
  if (fd < 0)
    ThrowFileError(errno == ELOOP || errno == EINVAL ? "The error log is not a file of its own"
                                                     : "Cannot open the error log",
                   path, errno);
  // One event a line: control bytes a text brings (a name from a store, a
  // line break of its own) are written as "\xHH".
  std::string text;
  for (const std::string& line : lines) text += EscapeControls(line) + "\r\n";
  size_t done = 0;
  int error = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      break;
    }
    done += size_t(n);
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error) ThrowFileError("Cannot write the error log", path, error);
}

namespace {
int32_t QuietDepth = 0;
}  // namespace

TQuietReports::TQuietReports() { ++QuietDepth; }
TQuietReports::~TQuietReports() { --QuietDepth; }
bool ReportsQuiet() { return QuietDepth > 0; }

void LogLine(const std::string& text) {
  if (QuietDepth > 0) return;
  AppendLines({text});
}

// Lines end at LF (a CR before it belongs to the ending); the last line
// needs no ending.
static std::vector<std::string> ReadTextLines(const std::string& systemPath) {
  const std::vector<uint8_t> bytes = ReadWholeFile(systemPath, "StartErrorLog");
  std::vector<std::string> lines;
  std::istringstream file(std::string(bytes.begin(), bytes.end()));
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

void StartErrorLog() {
  const std::string logPath = ErrorLogPath();
  if (FileExists(logPath) && FileSize64(logPath) > kErrorLogLimit) {
    if (std::remove(ResolvePath(logPath).c_str()) != 0)
      ThrowFileError("Cannot delete the error log", ResolvePath(logPath), errno);
  }
  std::vector<std::string> block(5, kStarLine);
  const std::string optionsPath = ProgramDir + "\\Options.txt";
  if (FileExists(optionsPath)) {
    block.push_back(kOptionsHeader);
    const int64_t size = FileSize64(optionsPath);
    if (size > kOptionsCopyLimit) {
      block.push_back("(" + std::to_string(size) +
                      " bytes, more than a settings file holds; not copied)");
    } else {
      for (std::string& line : ReadTextLines(optionsPath)) block.push_back(std::move(line));
    }
    block.push_back(kOptionsFooter);
    block.push_back("");
  }
  AppendLines(block);
}

// [SECTION] Reporting

void ShowMessageBox(const std::string& text) {
  PlatformMessageBox("Wormdrift", text, TMessageBoxKind::Info);
}

namespace {

// The hand-over of ReportMessage. When the text cannot be shown it went to
// standard error; the log keeps it (unless it is there already) with the
// reason. Never throws: a report made while the disk is full, in a
// destructor say, must not end the program.
void HandOver(const std::string& text, bool logged) {
  const std::string handed = "!" + IntToText(Random(2147483647u)) + "#" + text;
  if (QuietDepth > 0) return;
  TMessageFault fault;
  if (HandOverMessage(ProgramDir, handed, &fault)) return;
  // Never unseen: without the display program the text shows in a box of
  // the game's own (a failed save must be seen, say).
  if (fault.ProgramMissing) ShowMessageBox("Program not found: \"Vantrel.exe\"");
  ShowMessageBox(text);
  try {
    LogLine(logged ? "ReportMessage: the line above was not shown, " + fault.Why
                   : "ReportMessage: not shown, " + fault.Why + ": " + text);
  } catch (const TFileError&) {
  }
}

}  // namespace

void ReportMessage(const std::string& text) { HandOver(text, false); }

void ReportError(const std::string& text) {
  // A log that cannot be written is said with the text, which is shown all
  // the same.
  std::string unlogged;
  try {
    LogLine(text);
  } catch (const TFileError& e) {
    unlogged = e.Message;
  }
  HandOver(unlogged.empty() ? text : text + "\r\n(not in the error log: " + unlogged + ")",
           unlogged.empty());
}

void CheckD3D(int32_t code) {
  if (code >= 0) return;
  ReportError(D3DErrorText(code));
}

// [SECTION] Result code texts

namespace {
struct TD3DErrorRow {
  uint32_t Code;
  const char* Name;
  const char* Text;
};

// One row a result code the device layer can return.
constexpr TD3DErrorRow kD3DErrors[] = {
    {0x00000000, "D3D_OK", "No error occurred."},
    {0x80004005, "E_FAIL", "An undetermined error occurred inside the Direct3D subsystem."},
    {0x8007000E, "E_OUTOFMEMORY",
     "Direct3D could not allocate sufficient memory to complete the call."},
    {0x80070057, "E_INVALIDARG", "An invalid parameter was passed to the returning function"},
    {0x8876017C, "D3DERR_OUTOFVIDEOMEMORY",
     "Direct3D does not have enough display memory to perform the operation."},
    {0x88760818, "D3DERR_WRONGTEXTUREFORMAT",
     "The pixel format of the texture surface is not valid."},
    {0x88760819, "D3DERR_UNSUPPORTEDCOLOROPERATION",
     "The device does not support a specified texture-blending operation for color values."},
    {0x8876081A, "D3DERR_UNSUPPORTEDCOLORARG",
     "The device does not support a specified texture-blending argument for color values."},
    {0x8876081B, "D3DERR_UNSUPPORTEDALPHAOPERATION",
     "The device does not support a specified texture-blending operation for the alpha channel."},
    {0x8876081C, "D3DERR_UNSUPPORTEDALPHAARG",
     "The device does not support a specified texture-blending argument for the alpha channel."},
    // Ends after "the device", without a full stop.
    {0x8876081D, "D3DERR_TOOMANYOPERATIONS",
     "The application is requesting more texture-filtering operations than the device"},
    {0x8876081E, "D3DERR_CONFLICTINGTEXTUREFILTER",
     "The current texture filters cannot be used together."},
    {0x8876081F, "D3DERR_UNSUPPORTEDFACTORVALUE",
     "The device does not support the specified texture factor value."},
    {0x88760821, "D3DERR_CONFLICTINGRENDERSTATE",
     "The currently set render states cannot be used together."},
    {0x88760822, "D3DERR_UNSUPPORTEDTEXTUREFILTER",
     "The device does not support the specified texture filter."},
    {0x88760826, "D3DERR_CONFLICTINGTEXTUREPALETTE",
     "The current textures cannot be used simultaneously. This generally occurs when a "
     "multitexture device "
     "requires that all palletized textures simultaneously enabled also share the same palette."},
    {0x88760827, "D3DERR_DRIVERINTERNALERROR", "Internal driver error."},
    {0x88760866, "D3DERR_NOTFOUND", "The requested item was not found."},
    {0x88760867, "D3DERR_MOREDATA",
     "There is more data available than the specified buffer size can hold."},
    {0x88760868, "D3DERR_DEVICELOST",
     "The device is lost and cannot be restored at the current time, so rendering is not "
     "possible."},
    {0x88760869, "D3DERR_DEVICENOTRESET", "The device cannot be reset."},
    {0x8876086A, "D3DERR_NOTAVAILABLE", "This device does not support the queried technique."},
    {0x8876086B, "D3DERR_INVALIDDEVICE", "The requested device type is not valid."},
    {0x8876086C, "D3DERR_INVALIDCALL",
     "The method call is invalid. For example, a method's parameter may have an invalid value."},
};
static_assert(std::size(kD3DErrors) == 24, "one row per known result code");

constexpr bool CodesAreUnique() {
  for (size_t i = 0; i < std::size(kD3DErrors); ++i)
    for (size_t j = i + 1; j < std::size(kD3DErrors); ++j)
      if (kD3DErrors[i].Code == kD3DErrors[j].Code) return false;
  return true;
}
static_assert(CodesAreUnique(), "a result code appears twice");
}  // namespace

std::string D3DErrorText(int32_t code) {
  for (const TD3DErrorRow& row : kD3DErrors)
    if (row.Code == static_cast<uint32_t>(code)) return row.Text;
  return "Unrecognized Error";
}
