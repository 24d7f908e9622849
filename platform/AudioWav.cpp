// AudioWav: the WAV decoder of the mixer and the table of error texts.
// Depends on: nothing but the standard library.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/Audio.h"

// [SECTION] Error texts

namespace {

struct TErrorText {
  int32_t Code;
  const char* Text;
};

// One row per code the game can report; any other code reads "???".
constexpr TErrorText kErrorTexts[] = {
    {0, ""},
    {1, "memory error"},
    {2, "can't open the file"},
    {3, "can't find a free sound driver"},
    {4, "the sample buffer was lost - please report this!"},
    {5, "invalid handle"},
    {6, "unsupported sample format"},
    {7, "invalid playback position"},
    {8, "BASS_Init has not been successfully called"},
    {9, "BASS_Start has not been successfully called"},
    {10, "can't initialize CD"},
    {11, "BASS_CDInit has not been successfully called"},
    {12, "no CD in drive"},
    {13, "can't play the selected CD track"},
    {14, "already initialized"},
    {15, "CD has no volume control"},
    {16, "not paused"},
    {17, "not an audio track"},
    {18, "can't get a free channel"},
    {19, "an illegal type was specified"},
    {20, "an illegal parameter was specified"},
    {21, "no 3D support"},
    {22, "no EAX support"},
    {23, "illegal device number"},
    {24, "not playing"},
    {25, "illegal sample rate"},
    {27, "the stream is not a file stream"},
    {29, "no hardware voices available"},
    {31, "the MOD music has no sequence data"},
    {32, "no internet connection could be opened"},
    {33, "couldn't create the file"},
    {34, "effects are not enabled"},
    {35, "the channel is playing"},
    {37, "requested data is not available"},
    {38, "the channel is a \"decoding channel\""},
    {39, "a sufficient DirectX version is not installed"},
    {40, "connection timedout"},
    {41, "unsupported file format"},
    {42, "unavailable speaker"},
    {-1, "some other mystery error"},
};
// 0..25 without 26, 27, 29, 31..35, 37..42 without 36, and -1.
static_assert(std::size(kErrorTexts) == 40, "every reported code has its row");

constexpr bool TableCovers(int32_t code) {
  for (const TErrorText& row : kErrorTexts)
    if (row.Code == code) return true;
  return false;
}
// Every code the mixer itself sets has a text.
static_assert(TableCovers(AudioErrorMemory) && TableCovers(AudioErrorFileOpen) &&
              TableCovers(AudioErrorDriver) && TableCovers(AudioErrorHandle) &&
              TableCovers(AudioErrorFormat) && TableCovers(AudioErrorPosition) &&
              TableCovers(AudioErrorInit) && TableCovers(AudioErrorStart) &&
              TableCovers(AudioErrorAlready) && TableCovers(AudioErrorNoChannel) &&
              TableCovers(AudioErrorIllegalType) && TableCovers(AudioErrorIllegalParam) &&
              TableCovers(AudioErrorDevice) && TableCovers(AudioErrorNotPlaying) &&
              TableCovers(AudioErrorFrequency) && TableCovers(AudioErrorFileFormat) &&
              TableCovers(AudioErrorUnknown));

}  // namespace

std::string AudioErrorText(int32_t code) {
  for (const TErrorText& row : kErrorTexts)
    if (row.Code == code) return row.Text;
  return "???";
}

// [SECTION] WAV decoder

namespace {

uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagExtensible = 0xFFFE;

}  // namespace

int32_t DecodeWav(const void* data, size_t size, TDecodedWav& out) {
  out = TDecodedWav{};
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (bytes == nullptr || size < 12) return AudioErrorFileFormat;
  if (std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
    return AudioErrorFileFormat;

  // The chunks; the RIFF size is not trusted, the bytes present are.
  bool haveFormat = false;
  uint16_t tag = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  const uint8_t* sampleBytes = nullptr;
  size_t sampleSize = 0;
  size_t at = 12;
  while (size - at >= 8) {
    const uint8_t* chunk = bytes + at;
    const size_t claimed = Le32(chunk + 4);
    const size_t present = std::min(claimed, size - at - 8);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (present < 16) return AudioErrorFileFormat;
      tag = Le16(chunk + 8);
      channels = Le16(chunk + 10);
      rate = Le32(chunk + 12);
      bits = Le16(chunk + 22);
      // The extensible form names its real format in the first two bytes
      // of the sub-format GUID.
      if (tag == kTagExtensible) {
        if (present < 40) return AudioErrorFileFormat;
        tag = Le16(chunk + 8 + 24);
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      sampleBytes = chunk + 8;
      sampleSize = present;
      if (haveFormat) break;
    }
    if (claimed > size - at - 8) break;
    // Chunks are padded to an even length.
    const size_t advance = 8 + claimed + (claimed & 1);
    if (advance > size - at) break;
    at += advance;
  }
  if (!haveFormat || sampleBytes == nullptr) return AudioErrorFileFormat;
  if (tag != kTagPcm || (bits != 8 && bits != 16) || (channels != 1 && channels != 2))
    return AudioErrorFormat;
  if (rate < 1000 || rate > 192000) return AudioErrorFormat;

  const size_t frameBytes = size_t(channels) * (bits / 8);
  const size_t frames = sampleSize / frameBytes;
  try {
    out.Frames.resize(frames * channels);
  } catch (const std::bad_alloc&) {
    out = TDecodedWav{};
    return AudioErrorMemory;
  }
  const size_t values = frames * channels;
  if (bits == 8) {
    for (size_t i = 0; i < values; ++i) out.Frames[i] = (float(sampleBytes[i]) - 128.0f) / 128.0f;
  } else {
    for (size_t i = 0; i < values; ++i)
      out.Frames[i] = float(int16_t(Le16(sampleBytes + 2 * i))) / 32768.0f;
  }
  out.Rate = rate;
  out.Channels = channels;
  return AudioOk;
}
