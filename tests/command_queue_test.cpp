// The command queue and the output file: growth, the stand-alone commands,
// the exact bytes of the saved file, and saves that cannot succeed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "JwwGaibu.h"
#include "TempFileStreams.h"
#include "TestSupport.h"

namespace JwwGaibu {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::u16string>;

using TestSupport::QueuedLines;
using TestSupport::ReadBytes;
using TestSupport::TempFolder;
using TestSupport::WriteBytes;

TEST(CommandQueue, GrowsInBlocksOfAThousandAndKeepsTheOrder) {
  TJGdata d;
  d.SendMem(u"first");
  EXPECT_EQ(d.t_Mem.size(), 1000u);
  for (int i = 1; i < 1000; ++i) d.SendMem(std::u16string(1, static_cast<char16_t>(u'A' + i % 26)));
  EXPECT_EQ(d.t_MemN, 1000);
  EXPECT_EQ(d.t_Mem.size(), 1000u);
  d.SendMem(u"last");
  EXPECT_EQ(d.t_MemN, 1001);
  EXPECT_EQ(d.t_Mem.size(), 2000u);
  EXPECT_EQ(d.t_Mem[0], u"first");
  // The loop's last line has i = 999, and 999 % 26 is 11, which gives the letter L.
  EXPECT_EQ(d.t_Mem[999], u"L");
  EXPECT_EQ(d.t_Mem[1000], u"last");
}

// An empty line is dropped by SendMem, but an empty comment still queues its bare "h#". S_Area
// writes the four fields as they are at the time of the call, so the 594 set for the second line
// is still there in the third. Numbers carry at most 15 significant digits, as 1/3 shows.
TEST(CommandQueue, QueuesLinesAsGivenAndDiscardsThemOnStop) {
  TJGdata d;
  d.SendMem(u"");  // an empty line is not queued
  d.SendMem(u" a \"");
  d.S_Comment(u"");
  d.S_Comment(u" 注意 ");
  d.S_Area();
  d.AreaX2 = 841;
  d.AreaY2 = 594;
  d.S_Area();
  d.AreaX1 = -1.5;
  d.AreaY1 = 1E-5;
  d.AreaX2 = 1.0 / 3;
  d.S_Area();
  EXPECT_EQ(QueuedLines(d), (Lines{u" a \"", u"h#", u"h# 注意 ", u"hn 0 0 0 0", u"hn 0 0 841 594",
                                   u"hn -1.5 1E-5 0.333333333333333 594"}));
  // Stopping frees the storage as well as setting the count to 0.
  d.StopJwwGaibu();
  EXPECT_EQ(d.t_MemN, 0);
  EXPECT_TRUE(d.t_Mem.empty());
}

// An empty queue is saved as the single line "hq", yet that line is not added to the queue, which
// the last comparison would show. The cases share one file name, so each save also replaces the
// file of the case before.
TEST(CommandQueue, SavedFileHoldsEveryLineWithCrLf) {
  TempFolder folder;
  const auto fn = folder.path() / "JWC_TEMP.TXT";
  struct Case {
    const char* name;
    Lines lines;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty queue", {}, "hq\r\n"},
      {"one line", {u"hd"}, "hd\r\n"},
      {"quote at a line's end",
       {u"ch 0 0 1 0 \"a\"", u"0 0 1 1"},
       "ch 0 0 1 0 \"a\"\r\n0 0 1 1\r\n"},
      {"line of one blank", {u"a", u" ", u"b"}, "a\r\n \r\nb\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata d;
    for (const auto& line : c.lines) d.SendMem(line);
    EXPECT_TRUE(d.SaveTempFile(fn));
    EXPECT_EQ(ReadBytes(fn), c.bytes);
    // SavedBytes has to agree with the real file, as other tests may rely on it instead of reading
    // from disk.
    EXPECT_EQ(TempFileStreams::SavedBytes(d), c.bytes);
    EXPECT_EQ(QueuedLines(d), c.lines);  // saving keeps the queue
  }
}

// The encoding is chosen when saving and not when queuing: one queue is saved twice with only
// MojiCode changed. True gives UTF-8 with a byte order mark, false gives code page 932 without
// one. The half-width ｱ shows the difference well, three bytes in the first and the single byte B1
// in the second.
TEST(CommandQueue, EncodingFollowsTheTransferFile) {
  TempFolder folder;
  const auto fn = folder.path() / "JWC_TEMP.TXT";
  TJGdata d;
  d.SendMem(u"hd");
  d.SendMem(u"ch 0 0 1 0 \"日本 ｱ");

  d.MojiCode = true;
  ASSERT_TRUE(d.SaveTempFile(fn));
  EXPECT_EQ(ReadBytes(fn),
            "\xEF\xBB\xBFhd\r\nch 0 0 1 0 \"\xE6\x97\xA5\xE6\x9C\xAC \xEF\xBD\xB1\r\n");
  EXPECT_EQ(TempFileStreams::SavedBytes(d), ReadBytes(fn));

  d.MojiCode = false;
  ASSERT_TRUE(d.SaveTempFile(fn));
  EXPECT_EQ(ReadBytes(fn), "hd\r\nch 0 0 1 0 \"\x93\xFA\x96\x7B \xB1\r\n");
  EXPECT_EQ(TempFileStreams::SavedBytes(d), ReadBytes(fn));
}

// The old content is far longer than the new four bytes, so writing over its start would leave a
// tail of x. The folder listing shows that no helper file stays behind either.
TEST(CommandQueue, SaveReplacesALongerFileWhole) {
  TempFolder folder;
  const auto fn = folder.path() / "JWC_TEMP.TXT";
  WriteBytes(fn, std::string(10000, 'x'));
  TJGdata d;
  d.SendMem(u"hd");
  ASSERT_TRUE(d.SaveTempFile(fn));
  EXPECT_EQ(ReadBytes(fn), "hd\r\n");
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"JWC_TEMP.TXT"}));
}

TEST(CommandQueue, FailedSaveLeavesNoPartialOrTemporaryFile) {
  TempFolder folder;
  TJGdata d;
  d.SendMem(u"hd");
  d.SendMem(u"0 0 1 1");

  // A folder where the file should be cannot be replaced by a file.
  const auto fn = folder.path() / "JWC_TEMP.TXT";
  fs::create_directory(fn);
  // Starts as true so that the false checked below can only come from the call.
  bool saved = true;
  EXPECT_NO_THROW(saved = d.SaveTempFile(fn));
  EXPECT_FALSE(saved);
  EXPECT_TRUE(fs::is_directory(fn));
  EXPECT_TRUE(fs::is_empty(fn));
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"JWC_TEMP.TXT"}));

  // A folder that does not exist.
  EXPECT_NO_THROW(saved = d.SaveTempFile(folder.path() / "missing" / "JWC_TEMP.TXT"));
  EXPECT_FALSE(saved);
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"JWC_TEMP.TXT"}));

  // The queue outlives both failed saves, so a caller can try again with the same lines.
  EXPECT_EQ(QueuedLines(d), (Lines{u"hd", u"0 0 1 1"}));
}

#ifndef _WIN32
// A read-only file in a read-only folder: the save can neither replace the
// file nor overwrite it in place.
TEST(CommandQueue, FailedSaveInAReadOnlyFolderKeepsTheHostsFileWhole) {
  // Permissions do not hold root back, so the save would succeed and the test would fail for no
  // fault of the library.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  TempFolder folder;
  const auto fn = folder.path() / "JWC_TEMP.TXT";
  const std::string hostFile = "hq\r\nhk 0\r\n 0 0 1 1\r\n";
  WriteBytes(fn, hostFile);
  fs::permissions(fn, fs::perms::owner_read);
  // Execute permission stays on the folder, because without it the test itself could not open the
  // file to compare it afterwards.
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);

  TJGdata d;
  d.SendMem(u"hd");
  bool saved = true;
  EXPECT_NO_THROW(saved = d.SaveTempFile(fn));
  EXPECT_FALSE(saved);
  // Neither replaced nor removable: the host's own file, which begins with
  // "hq" and so changes nothing, is still there in full.
  EXPECT_EQ(ReadBytes(fn), hostFile);
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"JWC_TEMP.TXT"}));
}
#endif

#ifdef _WIN32
TEST(CommandQueue, FailedSaveOverAFileHeldOpenKeepsTheHostsFileWhole) {
  TempFolder folder;
  const auto fn = folder.path() / "JWC_TEMP.TXT";
  const std::string hostFile = "hq\r\nhk 0\r\n 0 0 1 1\r\n";
  WriteBytes(fn, hostFile);
  // Open without sharing: the file can be neither replaced nor deleted.
  const HANDLE held = CreateFileW(fn.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  // Without the handle nothing would block the save, and the rest would test something else.
  ASSERT_NE(held, INVALID_HANDLE_VALUE);

  TJGdata d;
  d.SendMem(u"hd");
  bool saved = true;
  EXPECT_NO_THROW(saved = d.SaveTempFile(fn));
  // Closed before the comparison, since a handle opened without sharing would also keep ReadBytes
  // from opening the file.
  CloseHandle(held);
  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadBytes(fn), hostFile);
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"JWC_TEMP.TXT"}));
}
#endif

}  // namespace
}  // namespace JwwGaibu
