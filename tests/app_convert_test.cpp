// jwc-convert's command line: exit codes, messages and the written file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ConvertCommand.h"
#include "FailingAllocation.h"
#include "FileFaults.h"
#include "MyFunc.h"
#include "TestSupport.h"
#include "TextFile.h"

namespace {

namespace fs = std::filesystem;

using TestSupport::ReadBytes;
using TestSupport::WriteBytes;

fs::path GoldenDir() { return fs::path(SE2ARC_TEST_DATA_DIR) / ".." / "golden"; }

class ConvertCommandTest : public ::testing::Test {
 protected:
  // Runs the command; returns the exit code and keeps what it printed. With
  // `failingAllocation` n, the command's n-th allocation fails, and
  // allocationFailed tells whether the command reached it.
  int Run(const std::vector<fs::path>& args, long failingAllocation = 0) {
    std::FILE* err = std::tmpfile();
    FailingAllocation::FailOnce(failingAllocation);
    const int code = Se2arc::ConvertCommand(args, err);
    allocationFailed = FailingAllocation::Disarm();
    std::rewind(err);
    messages.clear();
    for (int c = std::fgetc(err); c != EOF; c = std::fgetc(err)) messages += static_cast<char>(c);
    std::fclose(err);
    return code;
  }

  TestSupport::TempFolder temp;
  const fs::path folder = temp.path();
  std::string messages;
  bool allocationFailed = false;
};

TEST_F(ConvertCommandTest, WrongArgumentsAreAUsageError) {
  const std::vector<std::vector<fs::path>> cases = {{}, {"a", "b", "c"}, {"-h"}, {""}};
  for (const auto& args : cases) {
    SCOPED_TRACE(args.size());
    EXPECT_EQ(Run(args), Se2arc::kConvertUsage);
    EXPECT_TRUE(messages.starts_with("usage: jwc-convert IN [OUT]\nexit codes: 0 written,"))
        << messages;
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
  WriteBytes(in, "hq\r\n 0 0 10 0\r\nci 0 0 5\r\n");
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
  EXPECT_TRUE(messages.ends_with("out.txt: cannot write (no such file); nothing written\n"))
      << messages;
}

// The host's file with a NUL before its last solid: converting what stands
// before the NUL would make the host delete the whole selection and draw
// back only that part.
std::string GoldenWithNulBeforeTheEnd() {
  std::string bytes = ReadBytes(GoldenDir() / "small_drawing.in.txt");
  bytes.insert(bytes.rfind("lc10 16711680"), 1, '\0');
  return bytes;
}

// The host's file in another encoding: UTF-8 or UTF-16 without a
// byte-order mark, or its Japanese texts as Latin-1 would hold them.
std::string GoldenInUtf8WithoutMark() {
  const auto text = MyFunc::LoadTextFile(GoldenDir() / "small_drawing.in.txt");
  return text ? MyFunc::ToUtf8(text->text) : std::string();
}
std::string GoldenInUtf16WithoutMark() {
  std::string bytes;
  for (const char16_t unit : MyFunc::FromUtf8(GoldenInUtf8WithoutMark())) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}
std::string GoldenWithLatin1Text() {
  std::string bytes = ReadBytes(GoldenDir() / "small_drawing.in.txt");
  return bytes + "ch 0 0 1 0 \"caf\xE9 au lait\r\n";
}

// An input that is not read whole, or not as it was written, is never
// converted: the message says why, and neither OUT nor IN changes.
TEST_F(ConvertCommandTest, AnInputNotReadAsWrittenIsRefusedAndNothingIsWritten) {
  const fs::path nul = folder / "cut.txt";  // "nul.txt" is a device on Windows
  WriteBytes(nul, GoldenWithNulBeforeTheEnd());
  const fs::path fifo = folder / "fifo";
  const std::string otherEncoding =
      ": some bytes are no character of its encoding (written in another one, such as UTF-8 "
      "without a byte-order mark?); nothing written\n";
  struct Case {
    fs::path in;
    std::string message;
    std::string bytes;  // written to `in` first when not empty
  };
  std::vector<Case> cases = {
      {folder / "absent.txt", "absent.txt: no such file\n", ""},
      {folder, ": is a directory\n", ""},
      {nul, "cut.txt: a NUL byte ends the text before the end of the file; nothing written\n",
       GoldenWithNulBeforeTheEnd()},
      {folder / "utf16.txt", "utf16.txt: UTF-16 without a byte-order mark; nothing written\n",
       GoldenInUtf16WithoutMark()},
      {folder / "utf8.txt", "utf8.txt" + otherEncoding, GoldenInUtf8WithoutMark()},
      {folder / "latin1.txt", "latin1.txt" + otherEncoding, GoldenWithLatin1Text()},
  };
  if (TestFaults::MakeFifo(fifo)) cases.push_back({fifo, "fifo: is not a regular file\n", ""});
  const fs::path out = folder / "out.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in.string());
    if (!c.bytes.empty()) WriteBytes(c.in, c.bytes);
    WriteBytes(out, "old\r\n");
    EXPECT_EQ(Run({c.in, out}), Se2arc::kConvertFailed);
    EXPECT_TRUE(messages.ends_with(c.message)) << messages;
    EXPECT_EQ(ReadBytes(out), "old\r\n");
    if (c.bytes.empty()) continue;
    // Converting in place leaves the file as it was.
    EXPECT_EQ(Run({c.in}), Se2arc::kConvertFailed);
    EXPECT_EQ(ReadBytes(c.in), c.bytes);
  }
}

// A block reference cannot be drawn anew, and "hd" would delete it for good:
// nothing is written. The host's own degenerate solids go back as they came.
TEST_F(ConvertCommandTest, BlockReferencesAreRefusedAndDegenerateSolidsWrittenBack) {
  const fs::path in = folder / "JWC_TEMP.TXT";
  const std::string blocks =
      "hq\r\n 0 0 10 0\r\nBL 10 20 part\r\nse 5 5 1 1 0 0 6.28318530717959 100\r\n";
  WriteBytes(in, blocks);
  EXPECT_EQ(Run({in}), Se2arc::kConvertFailed);
  EXPECT_TRUE(messages.ends_with(
      "JWC_TEMP.TXT: the selection holds 1 block reference, which cannot be written back; the "
      "file was kept as it was\n"))
      << messages;
  EXPECT_EQ(ReadBytes(in), blocks);

  const std::string degenerate =
      "hq\r\nse 5 5 1 1 0 0 6.28318530717959 100\r\nsl 10 10 10 10\r\n"
      "so 0 0 5 1 0 0 6.28318530717959 100\r\nse 0 0 5 1 0 0 1 5\r\n";
  WriteBytes(in, degenerate);
  EXPECT_EQ(Run({in}), Se2arc::kConvertWritten);
  const std::string out = ReadBytes(in);
  EXPECT_TRUE(out.starts_with("hd\r\n"));
  for (const char* line : {"\r\nsl 10 10 10 10\r\n", "\r\nso 0 0 5 1 0 0 6.28318530717959 100\r\n"})
    EXPECT_NE(out.find(line), std::string::npos) << line << " in\n" << out;
}

// A NUL that only NULs follow cuts nothing off: such padding is read whole.
TEST_F(ConvertCommandTest, TrailingNulsCutNothingOff) {
  const fs::path in = folder / "JWC_TEMP.TXT";
  WriteBytes(in, ReadBytes(GoldenDir() / "small_drawing.in.txt") + std::string(3, '\0'));
  EXPECT_EQ(Run({in}), Se2arc::kConvertWritten);
  EXPECT_EQ(ReadBytes(in), ReadBytes(GoldenDir() / "small_drawing.out.txt"));
}

// A failed save keeps the file that was there: in place that is the input,
// the host's own file, which changes nothing when the host reads it.
TEST_F(ConvertCommandTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
  if (!TestFaults::kAvailable) GTEST_SKIP() << "no file size limit on this platform";
  const std::string input = ReadBytes(GoldenDir() / "small_drawing.in.txt");
  const fs::path in = folder / "JWC_TEMP.TXT";
  const fs::path out = folder / "out.txt";
  for (const fs::path& target : {in, out}) {
    SCOPED_TRACE(target.string());
    WriteBytes(in, input);
    WriteBytes(out, "old\r\n");
    {
      // Too small for the output (265 bytes), as a full disk is, but room
      // for the message; reading is not hindered.
      const TestFaults::FileSizeLimit limit(200);
      EXPECT_EQ(Run({in, target}), Se2arc::kConvertFailed);
    }
    EXPECT_NE(
        messages.find("cannot write (no space left on the disk); the file was kept as it was"),
        std::string::npos)
        << messages;
    EXPECT_EQ(ReadBytes(in), input);
    EXPECT_EQ(ReadBytes(out), "old\r\n");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"JWC_TEMP.TXT", "out.txt"}));
  }
}

// Memory that runs out anywhere (reading IN, converting, queueing, writing
// OUT) ends the run with the out-of-memory code and one line that says so;
// OUT is then the old file, never part of a new one, and no temporary file
// stays. Every allocation of a whole run fails in turn.
TEST_F(ConvertCommandTest, MemoryThatRunsOutAnywhereKeepsTheOldFile) {
  const std::string input = ReadBytes(GoldenDir() / "small_drawing.in.txt");
  const std::string output = ReadBytes(GoldenDir() / "small_drawing.out.txt");
  const fs::path in = folder / "JWC_TEMP.TXT";
  const fs::path out = folder / "out.txt";
  const std::vector<fs::path> args{in, out};
  bool metOutOfMemory = false;
  for (long n = 1;; ++n) {
    SCOPED_TRACE(n);
    WriteBytes(in, input);
    WriteBytes(out, "old\r\n");
    const int code = Run(args, n);
    if (!allocationFailed) {
      EXPECT_EQ(code, Se2arc::kConvertWritten);
      EXPECT_EQ(ReadBytes(out), output);
      break;
    }
    EXPECT_EQ(ReadBytes(in), input);
    if (code == Se2arc::kConvertWritten) {
      // The failure was absorbed where a guess was only an optimisation.
      EXPECT_EQ(ReadBytes(out), output);
      continue;
    }
    metOutOfMemory = true;
    EXPECT_EQ(code, Se2arc::kConvertOutOfMemory) << messages;
    EXPECT_NE(messages.find(": out of memory"), std::string::npos) << messages;
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
    EXPECT_EQ(ReadBytes(out), "old\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
  }
  EXPECT_TRUE(metOutOfMemory);
}

// A target that is no regular file is refused before anything is done; a
// symbolic link is written through, so the link stays and its file changes.
TEST_F(ConvertCommandTest, TargetsThatAreNoRegularFile) {
  const fs::path in = folder / "in.txt";
  fs::copy_file(GoldenDir() / "small_drawing.in.txt", in);
  fs::create_directory(folder / "dir");
  EXPECT_EQ(Run({in, folder / "dir"}), Se2arc::kConvertFailed);
  EXPECT_TRUE(messages.ends_with("dir: is a directory\n")) << messages;
  EXPECT_TRUE(fs::is_empty(folder / "dir"));

  if (TestFaults::MakeFifo(folder / "fifo")) {
    EXPECT_EQ(Run({in, folder / "fifo"}), Se2arc::kConvertFailed);
    EXPECT_TRUE(messages.ends_with("fifo: is not a regular file\n")) << messages;
    EXPECT_TRUE(fs::is_fifo(folder / "fifo"));
  }

  std::error_code noLinks;
  fs::create_symlink("real.txt", folder / "link.txt", noLinks);
  if (noLinks) return;  // no symbolic links here
  WriteBytes(folder / "real.txt", "old\r\n");
  EXPECT_EQ(Run({in, folder / "link.txt"}), Se2arc::kConvertWritten);
  EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
  EXPECT_EQ(ReadBytes(folder / "real.txt"), ReadBytes(GoldenDir() / "small_drawing.out.txt"));
}

// A POSIX file name is bytes, not always UTF-8 (a Latin-1 "café" here): the
// file is converted all the same, and a message names it by its bytes.
TEST_F(ConvertCommandTest, AFileNameThatIsNoUtf8IsConvertedAndNamedByItsBytes) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows names are UTF-16";
#else
  const std::string name = "caf\xE9";
  EXPECT_EQ(Run({folder / (name + ".txt")}), Se2arc::kConvertFailed);
  EXPECT_EQ(messages, "jwc-convert: " + (folder / name).native() + ".txt: no such file\n");

  const fs::path in = folder / (name + ".in.txt");
  fs::copy_file(GoldenDir() / "small_drawing.in.txt", in);
  fs::create_directory(folder / name);
  EXPECT_EQ(Run({in, folder / name}), Se2arc::kConvertFailed);
  EXPECT_EQ(messages, "jwc-convert: " + (folder / name).native() + ": is a directory\n");

  EXPECT_EQ(Run({in, folder / (name + ".out.txt")}), Se2arc::kConvertWritten) << messages;
  EXPECT_EQ(ReadBytes(folder / (name + ".out.txt")),
            ReadBytes(GoldenDir() / "small_drawing.out.txt"));
#endif
}

// The temporary file's name does not grow with the target's: a target whose
// name is near the longest the file system allows is written all the same.
TEST_F(ConvertCommandTest, ATargetWithALongNameIsWritten) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows limits the whole path, not the name";
#endif
  const fs::path in = folder / (std::string(250, 'n') + ".TXT");
  fs::copy_file(GoldenDir() / "small_drawing.in.txt", in);
  EXPECT_EQ(Run({in}), Se2arc::kConvertWritten) << messages;
  EXPECT_EQ(ReadBytes(in), ReadBytes(GoldenDir() / "small_drawing.out.txt"));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

}  // namespace
