// The sound depot on the null mixer, in a temporary program folder with
// samples and modules made here: positional requests (nearest wins, volume
// and pan from the distance), volumes from the player store, intervals and
// voice rotation, the music modes and volumes, "music.ini", and every bad
// or missing file reported and silent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempProgramDir.h"
#include "config/uOptions.h"
#include "core/uT.h"
#include "game/uMapWin.h"
#include "platform/AudioFixtures.h"
#include "store/uGameDat.h"
#include "store/uSound.h"

namespace {

namespace fs = std::filesystem;
using namespace audiotest;

class SoundDepot : public ::testing::Test {
 protected:
  void SetUp() override {
    Temp = std::make_unique<TTempProgramDir>("wd-sound");
    Dir = Temp->Path();
    Options = TOptionsRec{};
    ResetStore();
    ResetMapView();
    Options.SoundEnabled = 1;
    GameDat.SoundVolume = 1.0f;
    GameDat.MusicVolume = 1.0f;
    // A view of 8 x 6 cells: R, the half diagonal, is 5.
    HalfViewWidth = 4;
    HalfViewHeight = 3;
    ViewCenterX = 20;
    ViewCenterY = 10;
    fs::create_directories(Dir / "Sound" / "Wav");
    fs::create_directories(Dir / "Sound" / "Mus");
    // Every sample a steady level, long enough to measure.
    for (const TSampleRow& row : SampleTable) {
      std::string name = row.File;
      name = name.substr(name.rfind('\\') + 1);
      Write(fs::path("Sound") / "Wav" / name, WavPcm(44100, 1, 16, 20000, Constant(0.5)));
    }
    Write(fs::path("Sound") / "Mus" / "menu.mod", ModWithOneNote());
    Write(fs::path("Sound") / "Mus" / "game.mod", ModWithOneNote(4000));
  }
  void TearDown() override {
    Depot.reset();
    Options = TOptionsRec{};
    ResetStore();
    ResetMapView();
    Temp.reset();
  }
  void Write(const fs::path& name, const std::string& bytes) const {
    std::ofstream(Dir / name, std::ios::binary) << bytes;
  }
  void Create(bool deviceFails = false) {
    Depot = std::make_unique<TSoundDepot>(nullptr, CreateNullAudioMixer(deviceFails));
  }
  std::vector<std::string> LogLines() const {
    std::ifstream file(Dir / "Error.log", std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
  // The channel a sample number started last, and what the mixer says of it.
  TAudioChannelInfo LastStart(int32_t number) const {
    const TSoundSample& s = Depot->Samples[number];
    const int32_t v = (s.NextVoice + s.Voices - 1) % s.Voices;
    return Depot->Mixer().ChannelInfo(s.Voice[v].Channel);
  }
  int32_t PlayingVoices(int32_t number) const {
    int32_t n = 0;
    for (const TSoundVoice& voice : Depot->Samples[number].Voice)
      n += Depot->Mixer().ChannelInfo(voice.Channel).Playing ? 1 : 0;
    return n;
  }
  void NextStep() {
    Depot->Age += 1;
    Depot->Step();
  }

  fs::path Dir;
  std::unique_ptr<TTempProgramDir> Temp;
  std::unique_ptr<TSoundDepot> Depot;
};

// [SECTION] Samples and positional sound

TEST_F(SoundDepot, LoadsTheTableWithTypingTwiceAndNineEmpty) {
  Create();
  EXPECT_TRUE(LogLines().empty());
  for (const TSampleRow& row : SampleTable) {
    SCOPED_TRACE(row.Number);
    EXPECT_EQ(Depot->Samples[row.Number].Voices, row.Voices);
    EXPECT_EQ(Depot->Samples[row.Number].MinInterval, row.MinInterval);
    EXPECT_EQ(Depot->Samples[row.Number].LastPlay, -row.MinInterval);
  }
  EXPECT_EQ(Depot->Samples[5].DataSize, Depot->Samples[18].DataSize);
  EXPECT_EQ(Depot->Samples[9].Voices, 0);
  EXPECT_EQ(Depot->Samples[24].Voices, 1);
  // Nine plays nothing and says nothing.
  Depot->Play(9);
  Depot->PlayEx(9, -1, 0, 100);
  Depot->RequestSound(9, ViewCenterX, ViewCenterY);
  NextStep();
  EXPECT_TRUE(LogLines().empty());
  EXPECT_LT(Energy(Depot->Mixer().RenderNull(1000)).Total(), 1e-9);
}

TEST_F(SoundDepot, TwoLandingsInOneStepPlayOnceAsTheNearerOne) {
  Create();
  // A Droplet 3 cells left (pan -4, full volume) and one 8 cells right
  // (pan 12, volume 70).
  Depot->RequestSound(5, ViewCenterX + 8, ViewCenterY);
  Depot->RequestSound(5, ViewCenterX - 3, ViewCenterY);
  EXPECT_EQ(Depot->HighestPending, 5);
  NextStep();
  EXPECT_EQ(Depot->HighestPending, -1);
  EXPECT_EQ(PlayingVoices(5), 1);
  const TAudioChannelInfo info = LastStart(5);
  EXPECT_EQ(info.Volume, 100);
  EXPECT_EQ(info.Pan, -4);
  // Heard as one steady sound at full level, a little louder on the left.
  const TEnergy e = Energy(Depot->Mixer().RenderNull(10000), 100);
  const double oneSide = 0.25 * 9900;  // 0.5 squared per frame
  EXPECT_NEAR(e.Left, oneSide, oneSide * 0.01);
  EXPECT_NEAR(e.Right / e.Left, 0.96 * 0.96, 0.005);
}

TEST_F(SoundDepot, VolumeFallsFromRToThreeR) {
  Create();
  const struct {
    float Distance;
    int32_t Volume;
  } cases[] = {{0, 100}, {4.9f, 100}, {5, 100}, {10, 50}, {14, 10}, {15, 0}, {40, 0}};
  for (const auto& c : cases) EXPECT_EQ(Depot->VolumeFor(c.Distance), c.Volume) << c.Distance;

  // At 2R the request plays at half volume, at 3R it does not start.
  Depot->RequestSound(2, ViewCenterX, ViewCenterY + 10);
  Depot->RequestSound(3, ViewCenterX + 9, ViewCenterY + 12);
  NextStep();
  EXPECT_EQ(LastStart(2).Volume, 50);
  EXPECT_EQ(PlayingVoices(3), 0);
  const TEnergy e = Energy(Depot->Mixer().RenderNull(5000), 100);
  EXPECT_NEAR(e.Left, 0.0625 * 4900, 5.0);  // (0.5 x 0.5) squared
}

TEST_F(SoundDepot, PanFollowsTheOffsetAndIsLimited) {
  Create();
  EXPECT_EQ(Depot->PanFor(0), 0);
  EXPECT_EQ(Depot->PanFor(-3), -4);
  EXPECT_EQ(Depot->PanFor(8), 12);
  EXPECT_EQ(Depot->PanFor(1000), 100);
  EXPECT_EQ(Depot->PanFor(-1000), -100);
}

TEST_F(SoundDepot, EffectVolumeComesFromTheStore) {
  GameDat.SoundVolume = 0.5f;
  Create();
  Depot->Play(16);
  EXPECT_EQ(LastStart(16).Volume, 50);
  Depot->RequestSound(17, ViewCenterX, ViewCenterY);
  NextStep();
  EXPECT_EQ(LastStart(17).Volume, 50);

  // Silent effects: Play still starts a channel, positional sounds do not.
  GameDat.SoundVolume = 0.0f;
  Depot->Play(16);
  EXPECT_TRUE(LastStart(16).Playing);
  EXPECT_EQ(LastStart(16).Volume, 0);
  Depot->RequestSound(4, ViewCenterX, ViewCenterY);
  NextStep();
  EXPECT_EQ(PlayingVoices(4), 0);
  // A damaged store value never reaches the mixer as an invalid volume.
  GameDat.SoundVolume = 7.0f;
  EXPECT_EQ(Depot->EffectVolume(1.0f), 100);
  GameDat.SoundVolume = std::nanf("");
  EXPECT_EQ(Depot->EffectVolume(1.0f), 0);
}

TEST_F(SoundDepot, MinIntervalHoldsBackRequests) {
  Create();
  // Push3 (8) may restart every 10 steps.
  int32_t starts = 0;
  for (int32_t step = 0; step < 25; ++step) {
    const int32_t before = Depot->Samples[8].NextVoice;
    Depot->RequestSound(8, ViewCenterX, ViewCenterY);
    NextStep();
    if (Depot->Samples[8].NextVoice != before) ++starts;
  }
  EXPECT_EQ(starts, 3);  // steps 1, 11 and 21
  EXPECT_EQ(Depot->Samples[8].LastPlay, 21);
  EXPECT_FALSE(Depot->MayPlay(8));
  Depot->Age = 31;
  EXPECT_TRUE(Depot->MayPlay(8));
}

TEST_F(SoundDepot, AFifthStartStopsTheOldestVoice) {
  Create();
  std::vector<TAudioHandle> channels;
  for (int i = 0; i < 5; ++i) {
    Depot->Play(16);
    const TSoundSample& s = Depot->Samples[16];
    channels.push_back(s.Voice[(s.NextVoice + 3) % 4].Channel);
  }
  EXPECT_FALSE(Depot->Mixer().ChannelInfo(channels[0]).Playing);
  for (int i = 1; i < 5; ++i) EXPECT_TRUE(Depot->Mixer().ChannelInfo(channels[i]).Playing) << i;
  EXPECT_EQ(PlayingVoices(16), 4);
  // The plane has one voice: each start replaces the last.
  Depot->PlayEx(24, 16000, 0, 80);
  Depot->PlayEx(24, 16000, 0, 80);
  EXPECT_EQ(PlayingVoices(24), 1);
  EXPECT_EQ(LastStart(24).Frequency, 16000);
  EXPECT_TRUE(LogLines().empty());
}

// [SECTION] Music

class SoundDepotMusic : public SoundDepot {
 protected:
  void SetUp() override {
    SoundDepot::SetUp();
    Write("music.ini",
          "intro menu.mod\r\nMENU  men u.mod\r\n\r\n  ingame game.mod\r\nother x.mod\r\n");
  }
};

TEST_F(SoundDepotMusic, MusicIniLinesAndTheirSlots) {
  const struct {
    const char* Line;
    int32_t Slot;
    const char* File;
  } cases[] = {
      {"MENU  my tune.mod", MusicMenu, "mytune.mod"},
      {"  ingame Level.xm\r", MusicInGame, "Level.xm"},
      {"Intro a b c.it", MusicIntro, "abc.it"},
      {"menu", MusicMenu, ""},
      {"", -1, ""},
      {"menus x.mod", -1, "x.mod"},
  };
  for (const auto& c : cases) {
    const TMusicLine line = ParseMusicLine(c.Line);
    EXPECT_EQ(line.Slot, c.Slot) << c.Line;
    EXPECT_EQ(line.FileName, c.File) << c.Line;
  }
}

TEST_F(SoundDepotMusic, LoadsTheSlotsNamedInMusicIni) {
  Create();
  // "MENU  men u.mod" names "menu.mod" of the music folder.
  EXPECT_NE(Depot->Music[MusicMenu], 0u);
  EXPECT_NE(Depot->Music[MusicInGame], 0u);
  EXPECT_NE(Depot->Music[MusicIntro], 0u);
  EXPECT_EQ(Depot->Music[3], 0u);
  EXPECT_TRUE(LogLines().empty());
}

// Each slot loads once, with its last good line: a long list costs no
// more than three modules, and a list too long for a list is refused.
TEST_F(SoundDepot, EachTuneIsLoadedOnceFromItsLastLine) {
  std::string ini = "menu gone.mod\r\n";
  for (int i = 0; i < 100; ++i) ini += "menu menu.mod\r\ningame game.mod\r\n";
  Write("music.ini", ini);
  Create();
  EXPECT_NE(Depot->Music[MusicMenu], 0u);
  EXPECT_NE(Depot->Music[MusicInGame], 0u);
  EXPECT_EQ(Depot->Music[MusicIntro], 0u);
  EXPECT_TRUE(LogLines().empty()) << "the replaced first line is never loaded";
}

TEST_F(SoundDepot, AMusicListOverFourKilobytesIsRefusedUnread) {
  std::string ini;
  while (ini.size() <= 5000) ini += "menu menu.mod\r\n";
  Write("music.ini", ini);
  Create();
  for (int32_t slot : {MusicMenu, MusicInGame, MusicIntro}) EXPECT_EQ(Depot->Music[slot], 0u);
  const std::vector<std::string> expected = {
      "TSoundDepot.LoadMusic : \"" + ProgramDir + "/music.ini\" has " + std::to_string(ini.size()) +
      " bytes, more than a list of tunes; no music is loaded"};
  EXPECT_EQ(LogLines(), expected);
}

TEST_F(SoundDepotMusic, ModeTwoKeepsAPlayingTuneModeZeroRestartsIt) {
  Create();
  TAudioMixer& mixer = Depot->Mixer();
  Depot->PlayMusic(MusicMenu, 0, MusicPlayFlags);
  EXPECT_EQ(Depot->CurrentMusic, MusicMenu);
  EXPECT_GT(Energy(mixer.RenderNull(4410)).Total(), 1.0);  // the note at the start
  mixer.RenderNull(44100);                                 // past it
  Depot->PlayMusic(MusicMenu, 2, MusicPlayFlags);
  EXPECT_LT(Energy(mixer.RenderNull(4410)).Total(), 1e-6);  // not restarted
  Depot->PlayMusic(MusicMenu, 0, MusicPlayFlags);
  EXPECT_GT(Energy(mixer.RenderNull(4410)).Total(), 1.0);  // from the start again

  // Another slot in mode 2 stops the menu tune; mode 1 stops nothing.
  Depot->PlayMusic(MusicInGame, 2, MusicPlayFlags);
  EXPECT_FALSE(mixer.MusicIsPlaying(Depot->Music[MusicMenu]));
  Depot->PlayMusic(MusicMenu, 1, MusicPlayFlags);
  EXPECT_TRUE(mixer.MusicIsPlaying(Depot->Music[MusicInGame]));
  EXPECT_TRUE(mixer.MusicIsPlaying(Depot->Music[MusicMenu]));

  // Stopped, the current tune starts again in mode 2.
  Depot->StopMusic(MusicMenu);
  EXPECT_EQ(Depot->CurrentMusic, MusicMenu);
  EXPECT_FALSE(mixer.MusicIsPlaying(Depot->Music[MusicMenu]));
  Depot->PlayMusic(MusicMenu, 2, MusicPlayFlags);
  EXPECT_TRUE(mixer.MusicIsPlaying(Depot->Music[MusicMenu]));
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(SoundDepotMusic, MusicVolumePerChannelFromTheStore) {
  GameDat.MusicVolume = 0.3f;
  Create();
  TAudioMixer& mixer = Depot->Mixer();
  for (int32_t c = 0; c < 4; ++c)
    EXPECT_EQ(mixer.MusicGetChannelVol(Depot->Music[MusicMenu], c), 30);
  GameDat.MusicVolume = 0.8f;
  Depot->SetMusicVolume(MusicMenu, 0.5f);
  for (int32_t c = 0; c < 4; ++c)
    EXPECT_EQ(mixer.MusicGetChannelVol(Depot->Music[MusicMenu], c), 40);
  EXPECT_EQ(mixer.MusicGetChannelVol(Depot->Music[MusicInGame], 0), 30);
  Depot->SetAllMusicVolume(0.0f);
  EXPECT_EQ(mixer.MusicGetChannelVol(Depot->Music[MusicInGame], 3), 0);
  // Silent channels: the tune is not heard.
  Depot->PlayMusic(MusicMenu, 0, MusicPlayFlags);
  EXPECT_LT(Energy(mixer.RenderNull(4410)).Total(), 1e-6);
}

// [SECTION] Failures

TEST_F(SoundDepot, MissingAndBrokenFilesAreReportedAndSilent) {
  fs::remove(Dir / "Sound" / "Wav" / "Explode.wav");
  Write(fs::path("Sound") / "Wav" / "Eat4.wav", "not a wave file");
  Write(fs::path("Sound") / "Wav" / "Bug1.wav", WavPcm(44100, 1, 24, 10, Constant(0)));
  fs::remove(Dir / "Sound" / "Wav" / "Cry1.wav");
  fs::create_directory(Dir / "Sound" / "Wav" / "Cry1.wav");
  Write("music.ini", "menu gone.mod\ningame ..\\..\\Options.txt\nintro broken.mod\n");
  Write(fs::path("Sound") / "Mus" / "broken.mod", "junk");
  Create();
  // Paths as this platform writes them, never half with backslashes.
  const std::string wav = ProgramDir + "/Sound/Wav/";
  const std::string mus = ProgramDir + "/Sound/Mus/";
  const std::vector<std::string> expected = {
      "Bass error: \"unsupported file format\" for \"" + wav + "Eat4.wav\"",
      "TSoundDepot.InitSample : file doesn't exists \"" + wav + "Explode.wav\"",
      "Bass error: \"unsupported sample format\" for \"" + wav + "Bug1.wav\"",
      "TSoundDepot.InitSample : file doesn't exists \"" + wav + "Cry1.wav\"",
      "Bass error: \"can't open the file\" for \"" + mus + "gone.mod\"",
      "TSoundDepot.InitMusic error: can't load music from \"" + mus + "gone.mod\"",
      "TSoundDepot.LoadMusic : not a file name of \\Sound\\Mus \"..\\..\\Options.txt\"",
      "Bass error: \"unsupported file format\" for \"" + mus + "broken.mod\"",
      "TSoundDepot.InitMusic error: can't load music from \"" + mus + "broken.mod\"",
  };
  EXPECT_EQ(LogLines(), expected);
  for (int32_t number : {0, 3, 15, 23}) EXPECT_EQ(Depot->Samples[number].Voices, 0) << number;
  EXPECT_EQ(Depot->Samples[1].Voices, 4);
  for (int32_t slot : {0, 1, 2}) EXPECT_EQ(Depot->Music[slot], 0u);

  // Silent from now on, and quiet about it.
  Depot->Play(0);
  Depot->Play(3);
  Depot->RequestSound(15, ViewCenterX, ViewCenterY);
  NextStep();
  Depot->PlayMusic(MusicMenu, 0, MusicPlayFlags);
  Depot->StopMusic(MusicMenu);
  Depot->SetAllMusicVolume(1.0f);
  EXPECT_EQ(LogLines().size(), expected.size());
  EXPECT_LT(Energy(Depot->Mixer().RenderNull(1000)).Total(), 1e-9);
}

TEST_F(SoundDepot, NoDeviceReportsThreeTimesAndTurnsSoundOff) {
  Create(true);
  const std::vector<std::string> expected = {
      "Can't initialize digital sound system",
      "can't find a free sound driver",
      "Verify flag \"Sound Enabled\" in Wormdrift options",
  };
  EXPECT_EQ(LogLines(), expected);
  EXPECT_EQ(Options.SoundEnabled, 0);
  EXPECT_EQ(Depot->Samples[0].Voices, 0);
  EXPECT_FALSE(Depot->MayPlay(0));
  Depot->Play(0);
  Depot->RequestSound(0, ViewCenterX, ViewCenterY);
  NextStep();
  Depot->PlayMusic(MusicMenu, 0, MusicPlayFlags);
  EXPECT_EQ(LogLines().size(), expected.size());
}

TEST_F(SoundDepot, SoundOffLoadsNothingAndSaysNothing) {
  Options.SoundEnabled = 0;
  Create();
  EXPECT_FALSE(Depot->Mixer().Initialized());
  EXPECT_EQ(Depot->Samples[16].Voices, 0);
  Depot->Play(16);
  Depot->PlayMusic(MusicMenu, 0, MusicPlayFlags);
  EXPECT_TRUE(LogLines().empty());
}

}  // namespace
