// The shipped collections (data/levels/<Collection>/): every level is won by
// the key script kept beside it, played headless by the runner; every source
// has one Nibbit and an Exit, objectives that agree with its counts, a hint on
// each Question Mark in characters the fonts hold; the collections in the game
// folder are exactly these sources. Each level is a case of its own.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ShippedLevels.h"
#include "game/uLevels.h"

namespace {

namespace fs = std::filesystem;

using shipped::ReadText;
using shipped::ShippedLevels;
using shipped::TShipped;

std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct TRun {
  int Status = -1;
  std::string Output;  // standard output, then standard error
};

TRun Runner(const std::vector<std::string>& args) {
  std::string command = Quoted(WD_RUNNER);
  for (const std::string& a : args) command += " " + Quoted(a);
  command += " 2>&1";
  TRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.Output.append(buffer, n);
  const int status = pclose(pipe);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// How many awards of exactly this many points the run's events report.
int Awards(const std::string& output, int points) {
  const std::string needle = ": +" + std::to_string(points) + " points, score ";
  int n = 0;
  for (size_t at = output.find(needle); at != std::string::npos; at = output.find(needle, at + 1))
    ++n;
  return n;
}

// The characters a font of data/fonts holds ("chars ascii" or a quoted
// text, and any "extra" lines).
std::set<char> FontChars(const std::string& font) {
  std::set<char> chars;
  std::istringstream in(ReadText(fs::path(WD_SOURCE_DIR) / "data" / "fonts" / (font + ".font")));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key != "chars" && key != "extra") continue;
    std::string rest;
    std::getline(words, rest);
    rest.erase(0, rest.find_first_not_of(' '));
    if (rest.rfind("ascii", 0) == 0) {
      for (char c = ' '; c <= '~'; ++c) chars.insert(c);
    } else if (!rest.empty() && rest[0] == '"') {
      const size_t end = rest.find('"', 1);
      for (char c : rest.substr(1, end == std::string::npos ? std::string::npos : end - 1))
        chars.insert(c);
    }
  }
  return chars;
}

int CellCount(const TLevelEntry& e, uint8_t code) {
  return int(std::count_if(e.Cells.begin(), e.Cells.end(),
                           [code](uint16_t w) { return CellCodeOf(w) == code; }));
}

// The view the tutorial is made for: 1024 x 768 pixels, the panel's 64 rows
// off the height, 64 pixels a cell at the largest zoom.
constexpr int PanelHeight = 64, LargestCell = 64;
constexpr int TutorialMinWidth = 1024 / LargestCell,
              TutorialMinHeight = (768 - PanelHeight) / LargestCell;

class ShippedLevel : public ::testing::TestWithParam<TShipped> {
 protected:
  void SetUp() override {
    const std::string error = ParseLevelSource(ReadText(GetParam().Source), Entry);
    ASSERT_EQ(error, "") << GetParam().Source;
  }
  TLevelEntry Entry;
};

TEST_P(ShippedLevel, SolutionWins) {
  const fs::path keys = fs::path(GetParam().Source).replace_extension(".keys");
  ASSERT_TRUE(fs::exists(keys)) << "every level carries its solution: " << keys;
  const TRun run =
      Runner({"--expect", "won", "--events", GetParam().Source.string(), keys.string()});
  ASSERT_EQ(run.Status, 0) << run.Output;
  const size_t outcome = run.Output.find("\noutcome   won at step");
  ASSERT_NE(outcome, std::string::npos) << run.Output;

  // A level has slack: the solution wins with a Diamond still on the map
  // (the grid printed last, when the level is won), so one Diamond lost on
  // the way does not force a restart.
  const size_t lastGrid = run.Output.rfind("\nstep ", outcome);
  ASSERT_NE(lastGrid, std::string::npos);
  const std::string grid = run.Output.substr(lastGrid, outcome - lastGrid);
  EXPECT_GE(std::count(grid.begin(), grid.end(), '$'), 1)
      << "no Diamond to spare when the solution wins";

  // The objectives shown are the ones the solution meets. A destroyed Jawz
  // pays 100 points, a Lookie 150; the Exit of a level played on its own
  // pays 100 too, once.
  const TLevelHeader& h = Entry.Level.Header;
  EXPECT_GE(Awards(run.Output, 100) - 1, h.JawzToDestroy) << "Jawz destroyed";
  EXPECT_GE(Awards(run.Output, 150), h.EyersToDestroy) << "Lookies destroyed";
}

TEST_P(ShippedLevel, SolutionWinsTheSameUnderAnySky) {
  // The sky draws only from the presentation generator: with its scenery
  // on or off the level plays out event for event as without a sky.
  const fs::path keys = fs::path(GetParam().Source).replace_extension(".keys");
  const std::string source = GetParam().Source.string();
  const TRun plain = Runner({"--expect", "won", "--events", source, keys.string()});
  for (const char* sky : {"on", "off"}) {
    SCOPED_TRACE(std::string("--sky ") + sky);
    const TRun run = Runner({"--sky", sky, "--expect", "won", "--events", source, keys.string()});
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(run.Output, plain.Output);
  }
}

TEST_P(ShippedLevel, HasOneNibbitAnExitAndItsObjectives) {
  const TLevelHeader& h = Entry.Level.Header;
  EXPECT_EQ(CellCount(Entry, 40), 1) << "exactly one Nibbit";
  EXPECT_GE(CellCount(Entry, 141), 1) << "an Exit";

  // The shipped levels promise only what opens the Exit: Diamonds eaten.
  // Nothing counts Jawz destroyed or Lookies eaten, so a panel that named
  // them would set goals the level never checks.
  EXPECT_EQ(h.Objectives, 1) << "only the Diamonds objective";
  EXPECT_GT(h.DiamondsToEat, 0);
  // Each objective is shown exactly when the level counts something for it.
  EXPECT_EQ((h.Objectives & 1) != 0, h.DiamondsToEat > 0);
  EXPECT_EQ((h.Objectives & 2) != 0, h.JawzToDestroy > 0);
  EXPECT_EQ((h.Objectives & 4) != 0, h.EyersToDestroy > 0);
  EXPECT_EQ(h.Objectives & ~7, 0);
  // Counts the level can hold: a Lookie turns into at most nine Diamonds.
  EXPECT_LE(h.JawzToDestroy, CellCount(Entry, 30));
  EXPECT_LE(h.EyersToDestroy, CellCount(Entry, 31));
  EXPECT_LE(h.DiamondsToEat, CellCount(Entry, 61) + 9 * CellCount(Entry, 31));
}

TEST_P(ShippedLevel, NamesAndHintsFitTheFonts) {
  // Level names are shown in the level list (Comic16) and the game title
  // (Comic24); hints in the text panel (YellowMyriad21).
  const std::set<char> list = FontChars("Comic16"), title = FontChars("Comic24"),
                       panel = FontChars("YellowMyriad21");
  ASSERT_FALSE(panel.empty());
  EXPECT_FALSE(Entry.Name.empty());
  EXPECT_LE(Entry.Name.size(), 39u);
  for (char c : Entry.Name)
    EXPECT_TRUE(list.count(c) && title.count(c)) << "name character " << int(c);

  const TLevelHeader& h = Entry.Level.Header;
  std::set<std::pair<int, int>> marks;
  for (int y = 0; y < h.H; ++y)
    for (int x = 0; x < h.W; ++x)
      if (CellCodeOf(Entry.Cells[size_t(y) * size_t(h.W) + size_t(x)]) == 150) marks.insert({x, y});
  std::set<std::pair<int, int>> hinted;
  for (const TNewQuestion& q : Entry.Level.Questions) {
    SCOPED_TRACE(q.text);
    EXPECT_TRUE(marks.count({q.x, q.y}))
        << "hint at " << q.x << "," << q.y << " is on no Question Mark";
    EXPECT_TRUE(hinted.insert({q.x, q.y}).second)
        << "a second hint for one Question Mark is never shown";
    const size_t marker = q.text.find("##");
    if (marker != std::string::npos) {
      ASSERT_LT(marker + 2, q.text.size());
      EXPECT_TRUE(q.text[marker + 2] >= '1' && q.text[marker + 2] <= '4') << "zones are 1 to 4";
      EXPECT_EQ(q.text.find("##", marker + 2), std::string::npos)
          << "only the first marker is handled";
    }
    std::string shown = q.text;
    if (marker != std::string::npos) shown.erase(marker, 3);
    EXPECT_FALSE(shown.empty()) << "an empty hint shows \"Error question\"";
    for (char c : shown) EXPECT_TRUE(c == '\n' || panel.count(c)) << "hint character " << int(c);
  }
  EXPECT_EQ(hinted, marks) << "every Question Mark has its hint";
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLevel, ::testing::ValuesIn(ShippedLevels()),
                         shipped::CaseName);

// The collections the build put into the game folder hold the sources, in
// order, byte for byte.
TEST(ShippedCollections, GameFolderHoldsTheCompiledSources) {
  std::map<std::string, std::vector<fs::path>> byCollection;
  for (const TShipped& s : ShippedLevels()) byCollection[s.Collection].push_back(s.Source);
  ASSERT_TRUE(byCollection.count("Tutorial"));
  ASSERT_TRUE(byCollection.count("Main"));
  for (const auto& [collection, sources] : byCollection) {
    SCOPED_TRACE(collection);
    const std::string file =
        ReadText(fs::path(WD_GAME_DIR) / "Collections" / (collection + ".cln"));
    std::vector<uint8_t> bytes(file.begin(), file.end());
    TMemoryInput in(bytes);
    auto header = std::make_unique<TCollectionHeader>();
    ASSERT_EQ(DecodeCollectionHeader(in, *header), "");
    ASSERT_EQ(header->LevelCount, int32_t(sources.size()));
    for (int32_t i = 0; i < header->LevelCount; ++i) {
      TLevelEntry source;
      ASSERT_EQ(ParseLevelSource(ReadText(sources[size_t(i)]), source), "");
      TNewLevelTag level;
      TCellWords cells;
      ASSERT_EQ(DecodeCollectionLevel(in, i, level, cells), "");
      EXPECT_EQ(LevelName(*header, i), source.Name);
      EXPECT_TRUE(EncodeLevelRecord(level, cells) == EncodeLevelRecord(source.Level, source.Cells))
          << sources[size_t(i)] << " differs from its level in the game folder";
    }
  }
}

// The smallest zoom blows a level up until it fills the view, so a tutorial
// level smaller than the view at the largest zoom would show only part of
// itself, enlarged.
TEST(ShippedCollections, TutorialLevelsFillTheView) {
  for (const TShipped& s : ShippedLevels()) {
    if (s.Collection != "Tutorial") continue;
    TLevelEntry e;
    ASSERT_EQ(ParseLevelSource(ReadText(s.Source), e), "");
    EXPECT_GE(e.Level.Header.W, TutorialMinWidth) << s.Source;
    EXPECT_GE(e.Level.Header.H, TutorialMinHeight) << s.Source;
  }
}

// The tutorial points once at each of the four panel zones (zoom, speed,
// sound, music), so every control is shown to a new player.
TEST(ShippedCollections, TutorialPointsAtEachPanelZoneOnce) {
  std::map<char, int> zones;
  for (const TShipped& s : ShippedLevels()) {
    if (s.Collection != "Tutorial") continue;
    TLevelEntry e;
    ASSERT_EQ(ParseLevelSource(ReadText(s.Source), e), "");
    for (const TNewQuestion& q : e.Level.Questions) {
      const size_t marker = q.text.find("##");
      if (marker != std::string::npos && marker + 2 < q.text.size()) ++zones[q.text[marker + 2]];
      // The zoom is taught where it does something: on a level larger than
      // the view at the largest zoom (its smallest cell below 64 pixels), on
      // the tutorial's screen and on a full-HD one.
      if (marker != std::string::npos && q.text.compare(marker, 3, "##1") == 0) {
        const TLevelHeader& h = e.Level.Header;
        for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1920, 1080}}) {
          const int smallest =
              std::max((width + h.W - 1) / h.W, (height - PanelHeight + h.H - 1) / h.H);
          EXPECT_LT(smallest, LargestCell)
              << s.Source << " teaches the zoom but fits " << width << " x " << height;
        }
      }
    }
  }
  EXPECT_EQ(zones, (std::map<char, int>{{'1', 1}, {'2', 1}, {'3', 1}, {'4', 1}}));
}

}  // namespace
