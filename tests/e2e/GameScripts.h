// Helpers of the end-to-end tests that play levels: a player store made
// byte by byte, what a store holds of its player, key scripts of the runner
// turned into automation lines, and measures of a screenshot.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "E2EHelpers.h"

namespace e2e {

// The game runs at speed level 8 in these runs: 300 steps a second, exactly
// five steps a frame of the scripted clock.
constexpr int StepsPerFrame = 5;

inline void PutBytes(std::string& out, const void* p, size_t n) {
  out.append(static_cast<const char*>(p), n);
}
template <typename T>
void Put(std::string& out, T v) {
  PutBytes(out, &v, sizeof v);
}
inline void PutName(std::string& out, const std::string& s, size_t n) {
  out.push_back(char(s.size()));
  out += s;
  out.append(n - s.size(), '\0');
}

// A level record of a prepared store.
struct TStoreLevel {
  uint8_t Status = 0, Rating = 0;
  int32_t BestScore = 0;
};

// "SavedData\Game.dat": the settings at speed 8, and one player on the
// collection with levels levels (level 0 current, or as records says for
// the first ones, the last of them current), unless levels is 0.
inline std::string StoreImage(const std::string& collection, int32_t levels,
                              const std::vector<TStoreLevel>& records = {}) {
  std::string d;
  Put<int32_t>(d, 1);
  Put<int32_t>(d, 0);
  Put<float>(d, 0.5f);
  Put<float>(d, 0.5f);
  Put<float>(d, 1.0f);  // zoom 8
  Put<float>(d, 1.0f);  // speed 8
  d.append(1024, '\0');
  Put<int32_t>(d, levels > 0 ? 1 : 0);
  if (levels == 0) return d;
  PutName(d, "Tester", 12);
  Put<double>(d, 0);
  Put<int32_t>(d, 0);
  int32_t total = 0;  // the best scores of the levels passed
  for (const TStoreLevel& r : records) total += r.Status == 1 ? r.BestScore : 0;
  Put<int32_t>(d, total);
  Put<uint8_t>(d, 1);  // normal skill: the score is the rules' own
  Put<int32_t>(d, records.empty() ? 0 : int32_t(records.size()) - 1);
  d.append(1024, '\0');
  PutName(d, collection, 36);
  Put<int32_t>(d, 1);
  Put<int32_t>(d, levels);
  for (int32_t i = 0; i < levels; ++i) {
    std::string level(96, '\0');
    level[0] = char(i == 0 ? 2 : 0);
    if (size_t(i) < records.size()) {
      level[0] = char(records[size_t(i)].Status);
      level[24] = char(records[size_t(i)].Rating);
      std::memcpy(level.data() + 20, &records[size_t(i)].BestScore, 4);
    }
    d += level;
  }
  return d;
}

struct TLevelRecord {
  uint8_t Status = 0, Rating = 0;
  int32_t Attempts = 0, BestScore = 0;
};
struct TPlayerRecord {
  int32_t GamesPlayed = 0, TotalScore = 0, CurrentLevel = 0;
  std::vector<TLevelRecord> Levels;
};
inline bool ReadPlayer(const std::string& d, TPlayerRecord& p) {
  if (d.size() < 1052 + 1103) return false;
  const char* b = d.data() + 1052;
  std::memcpy(&p.GamesPlayed, b + 21, 4);
  std::memcpy(&p.TotalScore, b + 25, 4);
  std::memcpy(&p.CurrentLevel, b + 30, 4);
  int32_t n = 0;
  std::memcpy(&n, b + 1099, 4);
  if (n < 0 || d.size() < 1052 + 1103 + 96 * size_t(n)) return false;
  for (int32_t i = 0; i < n; ++i) {
    const char* l = b + 1103 + 96 * i;
    TLevelRecord r;
    r.Status = uint8_t(l[0]);
    r.Rating = uint8_t(l[24]);
    std::memcpy(&r.Attempts, l + 16, 4);
    std::memcpy(&r.BestScore, l + 20, 4);
    p.Levels.push_back(r);
  }
  return true;
}

// A runner key script as automation lines from frame on; returns the frame
// after the last. A held key of n steps (whole cells of 18) is held for
// n / 5 frames, which lands inside the same number of moves; a wait is
// rounded up.
inline int ScriptFromKeys(const std::string& keys, int frame, std::string& out) {
  static const std::pair<char, const char*> names[] = {
      {'R', "Right"}, {'L', "Left"}, {'U', "Up"}, {'D', "Down"}, {'S', "Space"}, {'C', "Ctrl"}};
  std::istringstream lines(keys);
  std::string line;
  std::vector<std::string> words;
  while (std::getline(lines, line)) {
    line = line.substr(0, line.find('#'));
    std::istringstream w(line);
    std::string word;
    while (w >> word) words.push_back(word);
  }
  const std::regex item("([A-Za-z.]+)([0-9]*)");
  for (size_t i = 0; i < words.size(); ++i) {
    std::smatch m;
    if (!std::regex_match(words[i], m, item)) ADD_FAILURE() << words[i];
    const std::string held = m[1];
    const int steps = std::stoi(m[2].length() ? std::string(m[2]) : words.at(++i));
    if (held == ".") {
      frame += (steps + StepsPerFrame - 1) / StepsPerFrame + 1;
      continue;
    }
    for (char c : held)
      for (const auto& [k, name] : names)
        if (std::toupper(c) == k) out += std::to_string(frame) + " key " + name + " down\n";
    frame += steps / StepsPerFrame;
    for (char c : held)
      for (const auto& [k, name] : names)
        if (std::toupper(c) == k) out += std::to_string(frame) + " key " + name + " up\n";
    ++frame;
  }
  return frame;
}

// The lines of a script sorted by their frames (stable).
inline std::string InFrameOrder(const std::string& script) {
  std::vector<std::pair<int, std::string>> lines;
  std::istringstream in(script);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) lines.emplace_back(std::stoi(line), line);
  std::stable_sort(lines.begin(), lines.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string out;
  for (const auto& l : lines) out += l.second + "\n";
  return out;
}

// Runs a program in dir and returns what it printed.
inline std::string RunIn(const fs::path& dir, const std::string& command) {
  const std::string line = "cd '" + dir.string() + "' && " + command + " 2>&1";
  std::string out;
  if (FILE* p = popen(line.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

inline bool Bright(uint32_t rgb) {
  return ((rgb >> 16) & 0xFF) > 200 && ((rgb >> 8) & 0xFF) > 200 && (rgb & 0xFF) > 200;
}
inline int CountIn(const TImage& shot, int l, int t, int r, int b, bool (*kind)(uint32_t)) {
  int n = 0;
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x) n += kind(shot.Pixel(x, y)) ? 1 : 0;
  return n;
}
inline double MeanLuma(const TImage& shot) {
  double sum = 0;
  for (int y = 0; y < shot.Height; y += 4)
    for (int x = 0; x < shot.Width; x += 4) {
      const uint32_t p = shot.Pixel(x, y);
      sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
    }
  return sum / ((shot.Height / 4.0) * (shot.Width / 4.0) * 3);
}

inline const char* Options1024 =
    "Windowed             1\r\nWidth                1024\r\nHeight               768\r\n";

}  // namespace e2e
