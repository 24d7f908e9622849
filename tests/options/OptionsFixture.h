// A fake adapter with a typical mode list, a temporary folder for the
// settings file, and a form whose messages, sound test and program starts
// are recorded instead of reaching the machine.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../TestFolder.h"
#include "config/FakeAdapter.h"
#include "options/Main.h"
#include "platform/Files.h"

class OptionsFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = MakeTestFolder("wd_optform");
    OptionsFileName = (Dir / "Options.txt").string();
    // Ascending, as adapters report them; two formats share 16 bits.
    A.AddMode(640, 480, 60, D3DFMT_X8R8G8B8);
    A.AddMode(800, 600, 60, D3DFMT_R5G6B5);
    A.AddMode(800, 600, 72, D3DFMT_X8R8G8B8);
    A.AddMode(800, 600, 56, D3DFMT_X8R8G8B8);
    A.AddMode(1024, 768, 60, D3DFMT_R5G6B5);
    A.AddMode(1024, 768, 75, D3DFMT_X1R5G5B5);
    A.AddMode(1024, 768, 85, D3DFMT_R5G6B5);
    A.AddMode(1024, 768, 60, D3DFMT_X8R8G8B8);
    A.AddMode(1024, 768, 75, D3DFMT_X8R8G8B8);
    A.AddMode(1280, 1024, 60, D3DFMT_X8R8G8B8);
    A.Accept(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 0);
    A.Accept(D3DFMT_R5G6B5, D3DFMT_R5G6B5, 0);
    A.Accept(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 1);
    A.Accept(D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, 1);
    Form.ShowMessage = [this](const std::string& t) { Messages.push_back(t); };
    Form.SoundTest = [this](std::string& error) {
      error = "No sound driver";
      return SoundWorks;
    };
    Form.StartProgram = [this](const std::string& folder, const std::string& name) {
      Started.push_back(folder + "|" + name);
      return 33;
    };
    Form.DeveloperMachine = [] { return false; };
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }

  void WriteSettings(const std::string& text) {
    std::ofstream(OptionsFileName, std::ios::binary) << text;
  }
  std::string SettingsBytes() const {
    std::ifstream in(OptionsFileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static int IndexOf(const TListBox& list, const std::string& item) {
    for (size_t i = 0; i < list.Items.size(); ++i)
      if (list.Items[i] == item) return static_cast<int>(i);
    return -1;
  }

  std::filesystem::path Dir;
  TFakeAdapter A;
  TOptionsForm Form;
  bool SoundWorks = true;
  std::vector<std::string> Messages, Started;
};
