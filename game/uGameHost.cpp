// uGameHost: see the header. Only the headless host has code.
#include "game/uGameHost.h"

void THeadlessGame::AddScore(int32_t points) {
  Awards.push_back(points);
  Score += points;
}

void THeadlessGame::SetBombs(int32_t n) { Bombs = n; }

void THeadlessGame::SetDiamondsLeft(int32_t n) { DiamondsLeft = n; }

void THeadlessGame::EndGame(int32_t outcome) { Outcomes.push_back(outcome); }

void THeadlessGame::ShowTextPanel(const std::string& text, int32_t duration) {
  TextPanels.push_back({text, duration});
}

void THeadlessGame::BlinkRect(int32_t x, int32_t y, int32_t height, int32_t width) {
  Blinks.push_back({x, y, height, width});
}

void THeadlessGame::ShowMapLabel(const std::string& text, int32_t delay, TIndexedTextureFont* font,
                                 int32_t fade, float y, float x) {
  MapLabels.push_back({text, delay, font, fade, y, x});
}

void THeadlessGame::SetHeartHealth(float health) { HeartHealth.push_back(health); }
