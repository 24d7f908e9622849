// The mixer: WAV decoding, error texts, what the null back end renders
// (volume, pan, frequency, clean starts and stops), playback limits and
// stale handles, modules with their channel volumes, and the SDL back end
// on SDL's own headless drivers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../TestFolder.h"
#include "platform/Audio.h"
#include "platform/AudioFixtures.h"

namespace {

namespace fs = std::filesystem;
using namespace audiotest;

// [SECTION] WAV decoder

struct TWavCase {
  const char* Name;
  std::string Bytes;
  int32_t Code;
  uint32_t Rate;
  uint16_t Channels;
  size_t Frames;
};

std::string WithExtraChunkBeforeData() {
  // An odd-sized chunk before "fmt " is padded to an even length.
  std::string wav = WavPcm(22050, 1, 16, 10, Constant(0.5));
  std::string extra = "LIST";
  Put32(extra, 3);
  extra += "abc";
  extra += '\0';
  wav.insert(12, extra);
  return wav;
}
std::string Extensible(uint16_t subTag) {
  std::string fmt;
  Put16(fmt, 0xFFFE);
  Put16(fmt, 2);
  Put32(fmt, 44100);
  Put32(fmt, 44100 * 4);
  Put16(fmt, 4);
  Put16(fmt, 16);
  Put16(fmt, 22);  // extension size
  Put16(fmt, 16);  // valid bits
  Put32(fmt, 3);   // channel mask
  Put16(fmt, subTag);
  fmt += std::string(14, '\x01');
  std::string wav = "RIFF";
  Put32(wav, 0);
  wav += "WAVEfmt ";
  Put32(wav, uint32_t(fmt.size()));
  wav += fmt + "data";
  Put32(wav, 8);
  wav += std::string(8, '\0');
  return wav;
}

std::vector<TWavCase> WavCases() {
  const std::string good = WavPcm(8000, 1, 8, 100, Constant(0.0));
  std::string truncated = WavPcm(11025, 2, 16, 100, Constant(0.1));
  truncated.resize(truncated.size() - 3);  // 99 whole frames and 1 byte
  std::string noData = good.substr(0, 36);
  std::string notWave = good;
  notWave.replace(8, 4, "AVI ");
  return {
      {"Mono8", good, AudioOk, 8000, 1, 100},
      {"Stereo16", WavPcm(44100, 2, 16, 50, Constant(0.2)), AudioOk, 44100, 2, 50},
      {"TruncatedDataCutToWholeFrames", truncated, AudioOk, 11025, 2, 99},
      {"OddChunkPadding", WithExtraChunkBeforeData(), AudioOk, 22050, 1, 10},
      {"ExtensiblePcm", Extensible(1), AudioOk, 44100, 2, 2},
      {"ExtensibleFloat", Extensible(3), AudioErrorFormat, 0, 0, 0},
      {"FloatTag", WavPcm(8000, 1, 16, 10, Constant(0), 3), AudioErrorFormat, 0, 0, 0},
      {"TwentyFourBits", WavPcm(8000, 1, 24, 0, Constant(0)), AudioErrorFormat, 0, 0, 0},
      {"ThreeChannels", WavPcm(8000, 3, 16, 0, Constant(0)), AudioErrorFormat, 0, 0, 0},
      {"RateZero", WavPcm(0, 1, 16, 4, Constant(0)), AudioErrorFormat, 0, 0, 0},
      {"NoDataChunk", noData, AudioErrorFileFormat, 0, 0, 0},
      {"NotWave", notWave, AudioErrorFileFormat, 0, 0, 0},
      {"Empty", "", AudioErrorFileFormat, 0, 0, 0},
      {"HeaderOnly", "RIFF", AudioErrorFileFormat, 0, 0, 0},
  };
}

TEST(AudioWav, DecodesPcmAndRefusesTheRest) {
  for (const TWavCase& c : WavCases()) {
    SCOPED_TRACE(c.Name);
    TDecodedWav wav;
    // A copy of exactly the file's size, so a read past it is caught by
    // the sanitizers and the fuzz target alike.
    std::vector<uint8_t> bytes(c.Bytes.begin(), c.Bytes.end());
    EXPECT_EQ(DecodeWav(bytes.data(), bytes.size(), wav), c.Code);
    EXPECT_EQ(wav.Rate, c.Rate);
    EXPECT_EQ(wav.Channels, c.Channels);
    EXPECT_EQ(wav.FrameCount(), c.Frames);
  }
}

TEST(AudioWav, SampleValuesKeepTheirSignAndScale) {
  TDecodedWav wav8, wav16;
  const std::string b8 = WavPcm(8000, 1, 8, 2, [](size_t f, int) { return f ? -1.0 : 1.0; });
  const std::string b16 = WavPcm(8000, 2, 16, 1, [](size_t, int c) { return c ? -0.5 : 0.5; });
  ASSERT_EQ(DecodeWav(b8.data(), b8.size(), wav8), AudioOk);
  ASSERT_EQ(DecodeWav(b16.data(), b16.size(), wav16), AudioOk);
  EXPECT_NEAR(wav8.Frames[0], 1.0, 0.01);
  EXPECT_NEAR(wav8.Frames[1], -1.0, 0.01);
  EXPECT_NEAR(wav16.Frames[0], 0.5, 0.001);
  EXPECT_NEAR(wav16.Frames[1], -0.5, 0.001);
}

TEST(AudioErrors, TextsByCode) {
  EXPECT_EQ(AudioErrorText(0), "");
  EXPECT_EQ(AudioErrorText(3), "can't find a free sound driver");
  EXPECT_EQ(AudioErrorText(38), "the channel is a \"decoding channel\"");
  EXPECT_EQ(AudioErrorText(-1), "some other mystery error");
  EXPECT_EQ(AudioErrorText(26), "???");
  EXPECT_EQ(AudioErrorText(43), "???");
}

// [SECTION] Null back end

class NullMixer : public ::testing::Test {
 protected:
  void SetUp() override {
    Mixer = CreateNullAudioMixer();
    ASSERT_TRUE(Mixer->Init(-1, 44100, 0));
    ASSERT_TRUE(Mixer->Start());
  }
  TAudioHandle Load(const std::string& wav, int32_t maxPlaybacks = 3, uint32_t flags = 0) {
    const TAudioHandle h = Mixer->SampleLoad(wav.data(), wav.size(), maxPlaybacks, flags);
    EXPECT_NE(h, 0u) << AudioErrorText(Mixer->ErrorGetCode());
    return h;
  }
  std::unique_ptr<TAudioMixer> Mixer;
};

TEST_F(NullMixer, VolumeAndPanShapeEachSide) {
  const TAudioHandle dc = Load(WavPcm(44100, 1, 16, 4000, Constant(0.5)));
  struct TCase {
    int32_t Volume, Pan;
    double Left, Right;  // expected level of each side after the ramp
  } cases[] = {
      {100, 0, 0.5, 0.5},   {50, 0, 0.25, 0.25},   {100, -100, 0.5, 0.0},
      {100, 100, 0.0, 0.5}, {100, -50, 0.5, 0.25}, {0, 0, 0.0, 0.0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.Volume << " pan " << c.Pan);
    const TAudioHandle ch = Mixer->SamplePlayEx(dc, 0, -1, c.Volume, c.Pan, false);
    ASSERT_NE(ch, 0u);
    const std::vector<float> out = Mixer->RenderNull(1000);
    EXPECT_NEAR(out[2 * 500], c.Left, 0.002);
    EXPECT_NEAR(out[2 * 500 + 1], c.Right, 0.002);
    EXPECT_TRUE(Mixer->ChannelStop(ch));
    Mixer->RenderNull(4000);
  }
}

TEST_F(NullMixer, FrequencyStretchesThePlaybackAndEndsTheChannel) {
  // 2205 frames at 22050 Hz: 4410 output frames at its own rate, half that
  // when played at 44100 Hz.
  const TAudioHandle s = Load(WavPcm(22050, 1, 16, 2205, Sine(0.01)));
  const TAudioHandle own = Mixer->SamplePlayEx(s, 0, -1, 100, 0, false);
  EXPECT_EQ(Mixer->ChannelInfo(own).Frequency, 22050);
  Mixer->RenderNull(4300);
  EXPECT_TRUE(Mixer->ChannelInfo(own).Playing);
  Mixer->RenderNull(200);
  EXPECT_FALSE(Mixer->ChannelInfo(own).Playing);

  const TAudioHandle fast = Mixer->SamplePlayEx(s, 0, 44100, 100, 0, false);
  Mixer->RenderNull(2150);
  EXPECT_TRUE(Mixer->ChannelInfo(fast).Playing);
  Mixer->RenderNull(100);
  EXPECT_FALSE(Mixer->ChannelInfo(fast).Playing);
  // A channel that ended stops without complaint.
  EXPECT_TRUE(Mixer->ChannelStop(fast));

  EXPECT_EQ(Mixer->SamplePlayEx(s, 0, 50, 100, 0, false), 0u);
  EXPECT_EQ(Mixer->ErrorGetCode(), AudioErrorFrequency);
}

TEST_F(NullMixer, StartsAndStopsWithoutClicks) {
  // A sample that is at full level from its first frame: the start ramps
  // in and the stop fades out, so no step between frames is large. A sine
  // resampled at an odd ratio stays smooth too.
  const TAudioHandle dc = Load(WavPcm(44100, 1, 16, 20000, Constant(0.9)));
  const TAudioHandle sine = Load(WavPcm(8000, 1, 16, 8000, Sine(0.005, 0.05)));
  ASSERT_NE(Mixer->SamplePlayEx(sine, 0, 11025, 100, 0, false), 0u);
  const TAudioHandle ch = Mixer->SamplePlayEx(dc, 0, -1, 100, 0, false);
  std::vector<float> out = Mixer->RenderNull(2000);
  Mixer->ChannelStop(ch);
  const std::vector<float> tail = Mixer->RenderNull(2000);
  out.insert(out.end(), tail.begin(), tail.end());
  float previous = 0, largest = 0;
  for (size_t f = 0; f < out.size() / 2; ++f) {
    largest = std::max(largest, std::abs(out[2 * f] - previous));
    previous = out[2 * f];
  }
  EXPECT_LT(largest, 0.05f);
  EXPECT_GT(std::abs(out[2 * 1000]), 0.8f);
}

TEST_F(NullMixer, PlaybackLimitFailsOrTakesOverTheLongestPlaying) {
  const std::string wav = WavPcm(44100, 1, 16, 40000, Constant(0.1));
  const TAudioHandle strict = Load(wav, 2, 0);
  const TAudioHandle over = Load(wav, 2, AudioSampleOverPos);
  EXPECT_NE(Mixer->SamplePlayEx(strict, 0, -1, 100, 0, false), 0u);
  EXPECT_NE(Mixer->SamplePlayEx(strict, 0, -1, 100, 0, false), 0u);
  EXPECT_EQ(Mixer->SamplePlayEx(strict, 0, -1, 100, 0, false), 0u);
  EXPECT_EQ(Mixer->ErrorGetCode(), AudioErrorNoChannel);

  const TAudioHandle first = Mixer->SamplePlayEx(over, 0, -1, 100, 0, false);
  const TAudioHandle second = Mixer->SamplePlayEx(over, 0, -1, 100, 0, false);
  const TAudioHandle third = Mixer->SamplePlayEx(over, 0, -1, 100, 0, false);
  ASSERT_NE(third, 0u);
  EXPECT_FALSE(Mixer->ChannelInfo(first).Playing);
  EXPECT_TRUE(Mixer->ChannelInfo(second).Playing);
  EXPECT_TRUE(Mixer->ChannelInfo(third).Playing);
  // The old handle names nothing now; stopping it leaves the new one alone.
  EXPECT_TRUE(Mixer->ChannelStop(first));
  EXPECT_TRUE(Mixer->ChannelInfo(third).Playing);
}

TEST_F(NullMixer, BadHandlesAndCallsOutOfOrderGiveTheirCodes) {
  const TAudioHandle s = Load(WavPcm(44100, 1, 16, 100, Constant(0.1)));
  EXPECT_FALSE(Mixer->ChannelStop(s));  // a sample is not a channel
  EXPECT_EQ(Mixer->ErrorGetCode(), AudioErrorHandle);
  EXPECT_EQ(Mixer->SamplePlayEx(s, 0, -1, 101, 0, false), 0u);
  EXPECT_EQ(Mixer->ErrorGetCode(), AudioErrorIllegalParam);
  EXPECT_EQ(Mixer->SamplePlayEx(s, 500, -1, 100, 0, false), 0u);
  EXPECT_EQ(Mixer->ErrorGetCode(), AudioErrorPosition);
  const TAudioHandle ch = Mixer->SamplePlayEx(s, 0, -1, 100, 0, true);
  EXPECT_TRUE(Mixer->SampleFree(s));
  EXPECT_FALSE(Mixer->ChannelInfo(ch).Playing);
  EXPECT_EQ(Mixer->SamplePlayEx(s, 0, -1, 100, 0, false), 0u);
  EXPECT_EQ(Mixer->ErrorGetCode(), AudioErrorHandle);
  EXPECT_EQ(Energy(Mixer->RenderNull(100)).Total(), 0.0);
  EXPECT_EQ(Mixer->SampleLoad("RIFF", 4, 1, 0), 0u);
  EXPECT_EQ(Mixer->ErrorGetCode(), AudioErrorFileFormat);
  EXPECT_FALSE(Mixer->Init(-1, 44100, 0));
  EXPECT_EQ(Mixer->ErrorGetCode(), AudioErrorAlready);

  Mixer->Free();
  EXPECT_EQ(Mixer->SamplePlayEx(s, 0, -1, 100, 0, false), 0u);
  EXPECT_EQ(Mixer->ErrorGetCode(), AudioErrorInit);
  EXPECT_FALSE(Mixer->Init(5, 44100, 0));
  EXPECT_EQ(Mixer->ErrorGetCode(), AudioErrorDevice);

  auto broken = CreateNullAudioMixer(true);
  EXPECT_FALSE(broken->Init(-1, 44100, 0));
  EXPECT_EQ(broken->ErrorGetCode(), AudioErrorDriver);
}

class NullMixerMusic : public NullMixer {
 protected:
  void SetUp() override {
    NullMixer::SetUp();
    std::string pattern = (fs::temp_directory_path() / "wd-mus-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Dir = pattern;
    std::ofstream(Dir / "tune.mod", std::ios::binary) << ModWithOneNote();
    std::ofstream(Dir / "broken.mod", std::ios::binary) << "this is no module at all";
  }
  void TearDown() override {
    Mixer.reset();
    std::error_code ec;
    fs::remove_all(Dir, ec);
  }
  fs::path Dir;
};

TEST_F(NullMixerMusic, ChannelVolumesCountSetAndReadBack) {
  const TAudioHandle music = Mixer->MusicLoad((Dir / "tune.mod").string(), 1);
  ASSERT_NE(music, 0u) << AudioErrorText(Mixer->ErrorGetCode());
  int32_t channels = 0;
  while (Mixer->MusicGetChannelVol(music, channels) != -1) ++channels;
  EXPECT_EQ(channels, 4);
  EXPECT_TRUE(Mixer->MusicSetChannelVol(music, 2, 30));
  EXPECT_EQ(Mixer->MusicGetChannelVol(music, 2), 30);
  EXPECT_EQ(Mixer->MusicGetChannelVol(music, 1), 100);
  EXPECT_FALSE(Mixer->MusicSetChannelVol(music, 4, 30));
  EXPECT_FALSE(Mixer->MusicSetChannelVol(music, 0, 101));
}

TEST_F(NullMixerMusic, PlaysLoopsStopsAndRestarts) {
  const TAudioHandle music = Mixer->MusicLoad((Dir / "tune.mod").string(), 1);
  ASSERT_NE(music, 0u);
  ASSERT_TRUE(Mixer->MusicPlayEx(music, 0, 1028, true));
  // The note at the start, then silence until the pattern ends (64 rows).
  EXPECT_GT(Energy(Mixer->RenderNull(4410)).Total(), 1.0);
  Mixer->RenderNull(44100);
  EXPECT_LT(Energy(Mixer->RenderNull(4410)).Total(), 1e-6);
  EXPECT_TRUE(Mixer->MusicIsPlaying(music));
  // Looped: past the end of the pattern the note comes back.
  TEnergy later;
  for (int i = 0; i < 10; ++i) {
    const TEnergy e = Energy(Mixer->RenderNull(44100));
    later.Left += e.Left;
  }
  EXPECT_GT(later.Left, 1.0);
  EXPECT_TRUE(Mixer->MusicIsPlaying(music));

  EXPECT_TRUE(Mixer->ChannelStop(music));
  EXPECT_FALSE(Mixer->MusicIsPlaying(music));
  EXPECT_LT(Energy(Mixer->RenderNull(4410)).Total(), 1e-6);
  ASSERT_TRUE(Mixer->MusicPlayEx(music, 0, 1028, true));
  EXPECT_GT(Energy(Mixer->RenderNull(4410)).Total(), 1.0);

  // Without the loop flag it ends by itself.
  ASSERT_TRUE(Mixer->MusicPlayEx(music, 0, 0, true));
  for (int i = 0; i < 10; ++i) Mixer->RenderNull(44100);
  EXPECT_FALSE(Mixer->MusicIsPlaying(music));

  EXPECT_TRUE(Mixer->MusicFree(music));
  EXPECT_FALSE(Mixer->MusicPlayEx(music, 0, 1028, true));
  EXPECT_EQ(Mixer->ErrorGetCode(), AudioErrorHandle);
}

TEST_F(NullMixerMusic, MissingAndBrokenFilesGiveTheirCodes) {
  EXPECT_EQ(Mixer->MusicLoad((Dir / "none.mod").string(), 1), 0u);
  EXPECT_EQ(Mixer->ErrorGetCode(), AudioErrorFileOpen);
  EXPECT_EQ(Mixer->MusicLoad((Dir / "broken.mod").string(), 1), 0u);
  EXPECT_EQ(Mixer->ErrorGetCode(), AudioErrorFileFormat);
  EXPECT_EQ(Mixer->MusicLoad(Dir.string(), 1), 0u);  // a folder
  EXPECT_NE(Mixer->ErrorGetCode(), AudioOk);
}

// [SECTION] SDL back end

class SdlMixer : public ::testing::Test {
 protected:
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    std::error_code ec;
    if (!Out.empty()) fs::remove_all(Out.parent_path(), ec);
  }
  fs::path Out;
};

TEST_F(SdlMixer, DummyDriverCountsAsNoDevice) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto mixer = CreateSdlAudioMixer();
  EXPECT_FALSE(mixer->Init(-1, 44100, 32));
  EXPECT_EQ(mixer->ErrorGetCode(), AudioErrorDriver);
}

TEST_F(SdlMixer, DiskDriverMixesOnItsOwnThread) {
  Out = MakeTestFolder("wd-disk") / "out.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", Out.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);
  auto mixer = CreateSdlAudioMixer();
  ASSERT_TRUE(mixer->Init(-1, 44100, 32)) << AudioErrorText(mixer->ErrorGetCode());
  const std::string wav = WavPcm(44100, 1, 16, 8000, Constant(0.5));
  const TAudioHandle s = mixer->SampleLoad(wav.data(), wav.size(), 65535, 0);
  ASSERT_NE(s, 0u);
  // Far more commands than the ring holds while the device is paused: the
  // overflow is taken over without losing any.
  for (int i = 0; i < 3000; ++i) mixer->ChannelStop(mixer->SamplePlayEx(s, 0, -1, 100, 0, false));
  const TAudioHandle ch = mixer->SamplePlayEx(s, 0, -1, 100, 0, false);
  ASSERT_NE(ch, 0u);
  ASSERT_TRUE(mixer->Start());
  // The callback reports the end of the sample back to this thread.
  while (mixer->ChannelInfo(ch).Playing) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Freeing while the device runs: the data goes once the mix let go of it.
  EXPECT_TRUE(mixer->SampleFree(s));
  mixer->Free();

  std::vector<float> samples;
  {
    std::ifstream again(Out, std::ios::binary);
    float v;
    while (again.read(reinterpret_cast<char*>(&v), sizeof v)) samples.push_back(v);
  }
  ASSERT_GE(samples.size(), 2u * 8000u);
  float peak = 0;
  for (float v : samples) peak = std::max(peak, std::abs(v));
  EXPECT_NEAR(peak, 0.5f, 0.01f);
}

}  // namespace
