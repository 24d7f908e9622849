// The generated music: "music.ini" names the slots the way the sound depot
// reads it, with three in-game tunes; each module loads in libopenmpt with
// its channels, lasts long enough, plays on past its end when looped (from
// its restart section) and does not clip; an in-game tune lasts so long that
// a ten-minute level hears it loop twice at most, and spreads its
// instruments in stereo; every tune carries energy above 3 kHz, breathes
// between loud and quiet sections, and the menu tune does not copy itself;
// the generators give the same bytes on every run; a bad tune is refused
// with its line and leaves the previous output alone.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <libopenmpt/libopenmpt.hpp>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "../TestFolder.h"
#include "Measure.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The depot's reading of "music.ini": leading spaces skipped, the key up to
// the next space in lower case, the rest with every space removed.
std::map<std::string, std::string> ReadMusicIni(const std::string& text) {
  std::map<std::string, std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    const size_t space = line.find(' ', start);
    std::string key =
        line.substr(start, space == std::string::npos ? std::string::npos : space - start);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    std::string file = space == std::string::npos ? "" : line.substr(space + 1);
    file.erase(std::remove(file.begin(), file.end(), ' '), file.end());
    out[key] = file;
  }
  return out;
}

struct MusicRow {
  const char* Key;
  int Channels;
  double MinSeconds;
  int LoopsFrom;  // least order index it returns to after its end
  // Measured once through, as the mean of the channels: the share of the
  // energy above 3 kHz, the spread of the loudness of its seconds (the
  // loud tenth above the quiet tenth, dB), and the share of its seconds
  // that nearly copy another (Measure.h), or -1 where repeats are welcome.
  double MinAbove3k, MinSpreadDb, MaxSelfCopy;
};
// Before the second pass every tune had below 1 % of its energy above
// 3 kHz, a spread below 3 dB, and the menu tune copied 54 % of its seconds.
const MusicRow Music[] = {
    {"intro", 10, 15.0, 1, 0.012, 4.0, -1},  // behind the splash: short; loops past the dawn
    {"menu", 10, 60.0, 0, 0.012, 5.0, 0.25},
    {"ingame", 12, 200.0, 0, 0.02, 4.0, -1},  // a ten-minute level hears it loop twice at most
    {"ingame2", 12, 200.0, 0, 0.02, 4.0, -1},
    {"ingame3", 12, 200.0, 0, 0.02, 4.0, -1},
};
constexpr const char* InGameKeys[] = {"ingame", "ingame2", "ingame3"};

fs::path ModulePath(const std::string& key) {
  const auto ini = ReadMusicIni(ReadAll(fs::path(WD_GAME_DIR) / "music.ini"));
  const auto it = ini.find(key);
  return it == ini.end() ? fs::path() : fs::path(WD_GAME_DIR) / "Sound" / "Mus" / it->second;
}

TEST(MusicIni, NamesEverySlotAndThreeInGameTunesWithModulesPresent) {
  const auto ini = ReadMusicIni(ReadAll(fs::path(WD_GAME_DIR) / "music.ini"));
  for (const MusicRow& row : Music) {
    ASSERT_TRUE(ini.count(row.Key)) << row.Key;
    EXPECT_TRUE(fs::is_regular_file(ModulePath(row.Key))) << ini.at(row.Key);
  }
  // Three different tunes take turns through a collection.
  std::vector<std::string> files;
  for (const char* key : InGameKeys) files.push_back(ini.count(key) ? ini.at(key) : "");
  std::sort(files.begin(), files.end());
  EXPECT_EQ(std::unique(files.begin(), files.end()), files.end());
}

void PrintTo(const MusicRow& r, std::ostream* os) { *os << r.Key; }

class ModuleTest : public ::testing::TestWithParam<MusicRow> {};

TEST_P(ModuleTest, LoadsLastsLoopsAndDoesNotClip) {
  const MusicRow& row = GetParam();
  const fs::path path = ModulePath(row.Key);
  ASSERT_FALSE(path.empty()) << "music.ini names no " << row.Key;
  std::ifstream f(path, std::ios::binary);
  ASSERT_TRUE(f) << path;
  std::unique_ptr<openmpt::module> mod;
  ASSERT_NO_THROW(mod = std::make_unique<openmpt::module>(f)) << path;
  EXPECT_EQ(mod->get_num_channels(), row.Channels);
  const double duration = mod->get_duration_seconds();
  EXPECT_GE(duration, row.MinSeconds);
  EXPECT_LE(duration, 300.0);

  // Once through: never at full scale.
  constexpr int rate = 44100, frames = 4096;
  std::vector<float> buf(2 * frames);
  mod->set_repeat_count(0);
  float peak = 0;
  double sq = 0;
  size_t total = 0;
  for (size_t n; (n = mod->read_interleaved_stereo(rate, frames, buf.data())) > 0; total += n)
    for (size_t i = 0; i < 2 * n; ++i) {
      peak = std::max(peak, std::abs(buf[i]));
      sq += double(buf[i]) * buf[i];
    }
  EXPECT_LT(peak, 0.95f) << "clips";
  EXPECT_GT(std::sqrt(sq / double(2 * total)), 0.02) << "nearly silent";

  // Looped, as the game plays it: it goes on past its end, and goes on sounding.
  mod->set_repeat_count(-1);
  mod->set_position_seconds(0);
  size_t looped = 0;
  double tail = 0;
  const size_t wanted = size_t((duration + 6.0) * rate);
  while (looped < wanted) {
    const size_t n = mod->read_interleaved_stereo(rate, frames, buf.data());
    ASSERT_EQ(n, size_t(frames)) << "the music stopped at " << double(looped) / rate << " s";
    if (looped > size_t((duration + 1.0) * rate))
      for (size_t i = 0; i < 2 * n; ++i) tail += double(buf[i]) * buf[i];
    looped += n;
  }
  EXPECT_GT(tail, 0.0) << "silent after the loop point";
  EXPECT_LT(mod->get_current_order(), mod->get_num_orders() - 1)
      << "it did not return to its restart point";
  EXPECT_GE(mod->get_current_order(), row.LoopsFrom) << "it loops from its opening";
}

TEST(InGameMusic, SpreadsItsInstrumentsAcrossLeftAndRight) {
  // Panned instruments: the left and right channels of one pass correlate
  // well below the near-mono 0.94 of a tune with every part near the middle.
  for (const char* key : InGameKeys) {
    std::ifstream f(ModulePath(key), std::ios::binary);
    ASSERT_TRUE(f) << key;
    openmpt::module mod(f);
    mod.set_repeat_count(0);
    constexpr int rate = 22050, frames = 4096;
    std::vector<float> buf(2 * frames);
    double ll = 0, rr = 0, lr = 0;
    for (size_t n; (n = mod.read_interleaved_stereo(rate, frames, buf.data())) > 0;)
      for (size_t i = 0; i < n; ++i) {
        const double l = buf[2 * i], r = buf[2 * i + 1];
        ll += l * l;
        rr += r * r;
        lr += l * r;
      }
    ASSERT_GT(ll * rr, 0.0) << key;
    EXPECT_LT(lr / std::sqrt(ll * rr), 0.85) << key;
  }
}

TEST_P(ModuleTest, IsBrightBreathesAndDoesNotRepeatItself) {
  const MusicRow& row = GetParam();
  std::ifstream f(ModulePath(row.Key), std::ios::binary);
  ASSERT_TRUE(f) << row.Key;
  openmpt::module mod(f);
  mod.set_repeat_count(0);
  constexpr int rate = 44100, frames = 4096;
  std::vector<float> buf(2 * frames);
  std::vector<double> mid;
  for (size_t n; (n = mod.read_interleaved_stereo(rate, frames, buf.data())) > 0;)
    for (size_t i = 0; i < n; ++i) mid.push_back(0.5 * (double(buf[2 * i]) + buf[2 * i + 1]));
  EXPECT_GE(measure::ShareAbove(mid, rate, 3000.0), row.MinAbove3k) << "dull";
  EXPECT_GE(measure::BreathingOf(measure::SecondLoudness(mid, rate)).Spread, row.MinSpreadDb)
      << "every section as loud as the next";
  if (row.MaxSelfCopy >= 0) {
    EXPECT_LE(measure::SelfCopyShare(mid, rate), row.MaxSelfCopy) << "seconds copied";
  }
}

// The order index a module continues at after its end (the song header's
// restart position).
int RestartOf(const fs::path& path) {
  const std::string b = ReadAll(path);
  return b.size() > 68 ? int(uint8_t(b[66])) | int(uint8_t(b[67])) << 8 : -1;
}

TEST(InGameMusic, ATenMinuteLevelHearsEachTuneLoopTwiceAtMost) {
  for (const char* key : InGameKeys) {
    std::ifstream f(ModulePath(key), std::ios::binary);
    ASSERT_TRUE(f) << key;
    openmpt::module mod(f);
    const double length = mod.get_duration_seconds();
    const int restart = RestartOf(ModulePath(key));
    ASSERT_GE(restart, 0) << key;
    mod.set_position_order_row(restart, 0);
    const double loop = length - mod.get_position_seconds();
    ASSERT_GT(loop, 0.0) << key;
    const double loops = std::ceil((600.0 - length) / loop);
    EXPECT_LE(loops, 2.0) << key << ": " << length << " s, looping " << loop << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(SoundMus, ModuleTest, ::testing::ValuesIn(Music),
                         [](const ::testing::TestParamInfo<MusicRow>& i) {
                           return std::string(i.param.Key);
                         });

// ---------------------------------------------------------------------------

fs::path TempDir(const std::string& name) { return MakeTestFolder("wd_sound_" + name); }

// Each test process has its own error file (ctest runs the cases side by
// side), in a folder removed when the process ends.
fs::path ErrorFile() {
  static const struct TFolder {
    fs::path Path = MakeTestFolder("wd_sound_err");
    ~TFolder() {
      std::error_code ec;
      fs::remove_all(Path, ec);
    }
  } folder;
  return folder.Path / "err.txt";
}
int RunTool(const std::string& cmd) {
  return std::system((cmd + " 2>" + ErrorFile().string()).c_str());
}

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

std::string MusicCommand(const fs::path& out) {
  const std::string t = WD_TUNES_DIR;
  return std::string(WD_MUSICGEN) + " " + Quote(out / "Mus") + " " + Quote(out / "music.ini") +
         " intro=" + t + "/Intro.tune menu=" + t + "/Menu.tune ingame=" + t +
         "/InGame.tune ingame2=" + t + "/DeepBurrow.tune ingame3=" + t + "/CloudHop.tune";
}

void ExpectSameTree(const fs::path& a, const fs::path& b) {
  size_t files = 0;
  for (const auto& e : fs::recursive_directory_iterator(a)) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), a);
    EXPECT_TRUE(ReadAll(e.path()) == ReadAll(b / rel)) << rel << " differs";
    ++files;
  }
  EXPECT_GT(files, 0u);
}

TEST(Generators, TwoRunsWriteTheSameBytesAsTheGameFolder) {
  const fs::path one = TempDir("one"), two = TempDir("two");
  for (const fs::path& d : {one, two}) {
    ASSERT_EQ(RunTool(std::string(WD_SOUNDGEN) + " " + Quote(d / "Wav")), 0);
    ASSERT_EQ(RunTool(MusicCommand(d)), 0);
  }
  ExpectSameTree(one, two);
  ExpectSameTree(one / "Wav", fs::path(WD_GAME_DIR) / "Sound" / "Wav");
  ExpectSameTree(one / "Mus", fs::path(WD_GAME_DIR) / "Sound" / "Mus");
  EXPECT_EQ(ReadAll(one / "music.ini"), ReadAll(fs::path(WD_GAME_DIR) / "music.ini"));
  fs::remove_all(one);
  fs::remove_all(two);
}

struct BadTune {
  const char* Name;
  const char* Pattern;  // the lines of pattern "p" (16 rows, 4 channels)
  const char* Error;    // part of the message
};
const BadTune BadTunes[] = {
    {"ShortLine", "  1 keys : C4:8 E4:4", "Bad.tune:6: the line holds 12 rows, its pattern 16"},
    {"LongLine", "  1 keys : C4:8 E4:12", "Bad.tune:6: the line holds 20 rows"},
    {"UnknownInstrument", "  1 horn : C4:16", "unknown instrument \"horn\""},
    {"UnknownChord", "  1,2 keys : Cxyz:16", "unknown chord \"Cxyz\""},
    {"ChannelTwice", "  1 keys : C4:16\n  1,2 keys : C:16", "channel 1 row 0 is already written"},
    {"ChannelOutOfRange", "  5 keys : C4:16", "channel 5 is outside 1..4"},
    {"NoteOutOfRange", "  1 keys : C8:16", "Bad.tune:6: note out of the module's range C0..B7"},
    {"NoteMisspelt", "  1 keys : H4:16", "unknown instrument \"H4\""},
    {"RestartBeyondOrder", "  1 keys : C4:16\nrestart 1", "restart lies beyond the order"},
    {"PanOutOfRange", "  1 keys pan 300 : C4:16", "Bad.tune:6: pan 300 is outside 0..255"},
    {"OpenGroup", "  1 keys : [C4:4 E4:4", "a group \"[\" is not closed"},
};

void PrintTo(const BadTune& t, std::ostream* os) { *os << t.Name; }

class BadTuneTest : public ::testing::TestWithParam<BadTune> {};

TEST_P(BadTuneTest, IsRefusedWithItsLineAndKeepsThePreviousOutput) {
  const fs::path d = TempDir("bad");
  std::ofstream(d / "Bad.tune") << "title Bad\nchannels 4\ninstrument keys epiano\n\npattern p 16\n"
                                << GetParam().Pattern << "\norder p\n";
  fs::create_directories(d / "Mus");
  std::ofstream(d / "Mus" / "Bad.xm") << "previous";
  std::ofstream(d / "music.ini") << "menu Bad.xm\r\n";
  const std::string cmd = std::string(WD_MUSICGEN) + " " + Quote(d / "Mus") + " " +
                          Quote(d / "music.ini") + " menu=" + Quote(d / "Bad.tune");
  EXPECT_NE(RunTool(cmd), 0);
  EXPECT_NE(ReadAll(ErrorFile()).find(GetParam().Error), std::string::npos) << ReadAll(ErrorFile());
  EXPECT_EQ(ReadAll(d / "Mus" / "Bad.xm"), "previous");
  EXPECT_EQ(ReadAll(d / "music.ini"), "menu Bad.xm\r\n");
  fs::remove_all(d);
}

INSTANTIATE_TEST_SUITE_P(Musicgen, BadTuneTest, ::testing::ValuesIn(BadTunes),
                         [](const ::testing::TestParamInfo<BadTune>& i) {
                           return std::string(i.param.Name);
                         });

}  // namespace
