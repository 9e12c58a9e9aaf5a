// A fixture for the command-line tools' entry points: runs one with its
// arguments, catches what it prints on stdout and stderr, and gives it a
// temporary folder of its own for input and output files.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"

using ToolCommand = int (*)(const std::vector<std::filesystem::path>& args, std::FILE* out,
                            std::FILE* err);

template <ToolCommand command>
class ToolCommandTest : public ::testing::Test {
 protected:
  int Run(const std::vector<std::filesystem::path>& args) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int code = command(args, out, err);
    printed = Drain(out);
    messages = Drain(err);
    return code;
  }

  TestSupport::TempFolder folder;
  std::string printed;
  std::string messages;

 private:
  static std::string Drain(std::FILE* f) {
    std::string text;
    std::rewind(f);
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) text += static_cast<char>(c);
    std::fclose(f);
    return text;
  }
};
