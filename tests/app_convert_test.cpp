// jwc-convert's command line: exit codes, messages and the written file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ConvertCommand.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path GoldenDir() { return fs::path(SE2ARC_TEST_DATA_DIR) / ".." / "golden"; }

class ConvertCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // Runs the command; returns the exit code and keeps what it printed.
  int Run(const std::vector<fs::path>& args) {
    std::FILE* err = std::tmpfile();
    const int code = Se2arc::ConvertCommand(args, err);
    std::rewind(err);
    messages.clear();
    for (int c = std::fgetc(err); c != EOF; c = std::fgetc(err)) messages += static_cast<char>(c);
    std::fclose(err);
    return code;
  }

  fs::path folder = fs::temp_directory_path() /
                    (std::string("se2arc_convert_test_") +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::string messages;
};

TEST_F(ConvertCommandTest, WrongArgumentsAreAUsageError) {
  const std::vector<std::vector<fs::path>> cases = {{}, {"a", "b", "c"}, {"-h"}, {""}};
  for (const auto& args : cases) {
    SCOPED_TRACE(args.size());
    EXPECT_EQ(Run(args), Se2arc::kConvertUsage);
    EXPECT_EQ(messages, "usage: jwc-convert IN [OUT]\n");
  }
}

TEST_F(ConvertCommandTest, WritesTheSameFileAsTheOkButton) {
  const fs::path in = folder / "in.txt";
  const fs::path out = folder / "out.txt";
  fs::copy_file(GoldenDir() / "small_drawing.in.txt", in);
  EXPECT_EQ(Run({in, out}), Se2arc::kConvertWritten);
  EXPECT_EQ(messages, "jwc-convert: circumference solids converted: 1 to circles, 3 to arcs\n");
  EXPECT_EQ(ReadBytes(out), ReadBytes(GoldenDir() / "small_drawing.out.txt"));
  EXPECT_EQ(ReadBytes(in), ReadBytes(GoldenDir() / "small_drawing.in.txt"));
}

TEST_F(ConvertCommandTest, WithoutOutConvertsInPlace) {
  const fs::path in = folder / "JWC_TEMP.TXT";
  fs::copy_file(GoldenDir() / "small_drawing.in.txt", in);
  EXPECT_EQ(Run({in}), Se2arc::kConvertWritten);
  EXPECT_EQ(ReadBytes(in), ReadBytes(GoldenDir() / "small_drawing.out.txt"));
}

TEST_F(ConvertCommandTest, NoSolidWritesNothing) {
  const fs::path in = folder / "in.txt";
  const fs::path out = folder / "out.txt";
  {
    std::ofstream file(in, std::ios::binary);
    file << "hq\r\n 0 0 10 0\r\nci 0 0 5\r\n";
  }
  EXPECT_EQ(Run({in, out}), Se2arc::kConvertNoSolid);
  EXPECT_NE(messages.find("no circumference solid; nothing written"), std::string::npos);
  EXPECT_FALSE(fs::exists(out));
  EXPECT_EQ(ReadBytes(in), "hq\r\n 0 0 10 0\r\nci 0 0 5\r\n");
}

TEST_F(ConvertCommandTest, MissingInputOrUnwritableOutputFails) {
  EXPECT_EQ(Run({folder / "absent.txt"}), Se2arc::kConvertFailed);
  EXPECT_NE(messages.find("absent.txt: no such file"), std::string::npos) << messages;

  const fs::path in = folder / "in.txt";
  fs::copy_file(GoldenDir() / "small_drawing.in.txt", in);
  EXPECT_EQ(Run({in, folder / "no-such-folder" / "out.txt"}), Se2arc::kConvertFailed);
  EXPECT_NE(messages.find("cannot write"), std::string::npos) << messages;
}

}  // namespace
