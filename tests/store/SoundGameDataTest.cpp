// The sound depot with the game folder's own samples, modules and
// "music.ini", through the SDL device on SDL's disk driver: everything loads
// without a report (the three in-game tunes too), and the in-game tune with
// a few samples on top is written to "sound-render.wav" in the build folder
// (a 32-bit float WAV, for listening or measuring with sox). Skipped when
// the game folder has no sound data yet.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "config/uOptions.h"
#include "core/uT.h"
#include "game/uMapWin.h"
#include "platform/AudioFixtures.h"
#include "store/uSound.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kSeconds = 4;
constexpr size_t kRate = 44100;

std::vector<float> ReadFloats(const fs::path& path) {
  std::vector<float> values;
  std::ifstream file(path, std::ios::binary);
  float v;
  while (file.read(reinterpret_cast<char*>(&v), sizeof v)) values.push_back(v);
  return values;
}

void WriteFloatWav(const fs::path& path, const std::vector<float>& stereo) {
  std::string fmt;
  audiotest::Put16(fmt, 3);  // IEEE float
  audiotest::Put16(fmt, 2);
  audiotest::Put32(fmt, kRate);
  audiotest::Put32(fmt, kRate * 8);
  audiotest::Put16(fmt, 8);
  audiotest::Put16(fmt, 32);
  const uint32_t dataBytes = uint32_t(stereo.size() * sizeof(float));
  std::string head = "RIFF";
  audiotest::Put32(head, 4 + 8 + uint32_t(fmt.size()) + 8 + dataBytes);
  head += "WAVEfmt ";
  audiotest::Put32(head, uint32_t(fmt.size()));
  head += fmt + "data";
  audiotest::Put32(head, dataBytes);
  std::ofstream out(path, std::ios::binary);
  out << head;
  out.write(reinterpret_cast<const char*>(stereo.data()), std::streamsize(dataBytes));
}

TEST(SoundGameData, PlaysTheGameFolderThroughTheDevice) {
  const fs::path game = WD_GAME_DIR;
  if (!fs::exists(game / "Sound" / "Wav" / "ButClick.wav") || !fs::exists(game / "music.ini"))
    GTEST_SKIP() << "no sound data in " << game << " (build wd_game_data)";
  const fs::path raw = fs::path(WD_BINARY_DIR) / "sound-render.raw";
  fs::remove(raw);
  setenv("WORMDRIFT_MESSAGES", "stderr", 1);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);

  // The log goes to a folder of its own; the data comes from the game folder.
  const std::string savedDir = ProgramDir;
  const TOptionsRec savedOptions = Options;
  ProgramDir = game.string();
  Options.SoundEnabled = 1;
  HalfViewWidth = 8;
  HalfViewHeight = 6;
  const uintmax_t logBefore =
      fs::exists(game / "Error.log") ? fs::file_size(game / "Error.log") : 0;
  {
    TSoundDepot depot(nullptr);
    ASSERT_TRUE(depot.Mixer().Initialized()) << "the disk driver did not open";
    for (const TSampleRow& row : SampleTable)
      EXPECT_EQ(depot.Samples[row.Number].Voices, row.Voices) << row.File;
    for (int32_t slot : {MusicMenu, MusicInGame, MusicIntro})
      EXPECT_NE(depot.Music[slot], 0u) << slot;
    EXPECT_EQ(depot.InGameTunes.size(), 3u) << "the in-game tunes the levels take turns with";

    depot.PlayMusic(MusicInGame, 0, MusicPlayFlags);
    const int32_t samples[] = {2, 0, 4, 5, 3, 16, 13};
    size_t next = 0;
    // The disk driver takes audio at its own pace: go on until it holds the
    // length wanted, a sample every half second or so, positional ones from
    // alternating sides.
    const uintmax_t wanted = kSeconds * kRate * 2 * sizeof(float);
    while (!fs::exists(raw) || fs::file_size(raw) < wanted) {
      const uintmax_t have = fs::exists(raw) ? fs::file_size(raw) : 0;
      const size_t due = size_t(have / (kRate * sizeof(float)));  // half seconds written
      if (next < std::size(samples) && due >= next + 1) {
        const float side = next % 2 ? 6.0f : -6.0f;
        depot.Age += 60;
        depot.RequestSound(samples[next], ViewCenterX + side, ViewCenterY);
        depot.Step();
        ++next;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    depot.StopMusic(MusicInGame);
  }
  ProgramDir = savedDir;
  Options = savedOptions;
  HalfViewWidth = HalfViewHeight = 0;
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");

  const uintmax_t logAfter = fs::exists(game / "Error.log") ? fs::file_size(game / "Error.log") : 0;
  EXPECT_EQ(logAfter, logBefore) << "the depot reported something; see " << game / "Error.log";
  std::vector<float> stereo = ReadFloats(raw);
  fs::remove(raw);
  stereo.resize(std::min(stereo.size(), kSeconds * kRate * 2));
  ASSERT_EQ(stereo.size(), kSeconds * kRate * 2);
  const audiotest::TEnergy e = audiotest::Energy(stereo);
  EXPECT_GT(e.Left, 1.0);
  EXPECT_GT(e.Right, 1.0);
  WriteFloatWav(fs::path(WD_BINARY_DIR) / "sound-render.wav", stereo);
}

}  // namespace
