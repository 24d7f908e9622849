// uSamples: the numbers of the sound depot's samples by name, and the one
// call through which everything below the depot asks for a sound. The
// rules, the widgets and the screens name samples here; the depot (uSound)
// loads them by these numbers and implements the requests.
// Depends on nothing.
#pragma once

#include <cstdint>

enum TSample : int32_t {
  SampleCloud0 = 0,        // eating a Cloud, Thundercloud or Mine
  SampleCloud1 = 1,        // eating a Cloud (other half)
  SampleStep = 2,          // a step into an empty cell
  SampleExplosion = 3,     // an explosion
  SampleDiamondEaten = 4,  // eating a Diamond
  SampleDropletLands = 5,  // a Droplet landing
  SampleFallLoud = 6,      // (unused)
  SampleDiamondLands = 7,  // a Diamond landing
  SamplePush = 8,          // pushing
  SampleLick = 10,         // eating without moving
  SamplePipe = 11,         // in a pipe
  SampleScare = 12,        // (unused)
  SampleExitEnter = 13,    // entering the Exit
  SampleExitLeave = 14,    // leaving through the Exit
  SampleLightning = 15,    // lightning in a Thundercloud
  SampleButtonClick = 16,  // a button pressed
  SampleListClick = 17,    // list choices, pause, help
  SampleTyping = 18,       // typing in a text input
  SampleWord0 = 19,        // reading a question aloud: 19 to 22
  SampleWord1 = 20,
  SampleWord2 = 21,
  SampleWord3 = 22,
  SampleHurt = 23,   // hurt
  SamplePlane = 24,  // a plane passing
};

// What asks for a sound sees only this. Positions are map cells; the depot
// pans and fades by the distance from the listening point.
class TSampleRequests {
 public:
  virtual void RequestSound(int32_t number, float x, float y) = 0;
  // A sound heard from the centre at once, at frequency (Hz), with the
  // effect volume scaled by volume (0..1): Nibbit's spoken syllables.
  virtual void PlaySpoken(int32_t number, int32_t frequency, float volume) = 0;

 protected:
  ~TSampleRequests() = default;
};

// The sound depot while it exists, else none (nothing is heard).
extern TSampleRequests* SampleRequests;
