// Reading whole transfer files: encodings, line ends, a missing file, a
// small file of every line kind, and files written by real hosts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "JwwGaibu.h"
#include "MyFunc.h"
#include "StoreDump.h"
#include "TJGdataProbe.h"
#include "TempFileStreams.h"
#include "TestSupport.h"

namespace JwwGaibu {
namespace {

const std::filesystem::path kData = SE2ARC_TEST_DATA_DIR;
using ReaderHostSamples = TestSupport::HostSamplesTest;

TEST(ReaderFile, EveryEncodingGivesTheSameDrawing) {
  const std::pair<const char*, bool> files[] = {
      {"encoding-cp932.txt", false},
      {"encoding-utf8-bom.txt", true},
      {"encoding-utf16le-bom.txt", false},
      {"encoding-utf16be-bom.txt", false},
  };
  for (const auto& [name, utf8] : files) {
    SCOPED_TRACE(name);
    TJGdata d;
    TJGdataProbe in(d);
    ASSERT_TRUE(d.OpenTempFile(kData / name));
    EXPECT_EQ(d.MojiCode, utf8);
    EXPECT_EQ(in.w_LGrp(), 1);  // the mark did not stick to the first keyword
    EXPECT_EQ(d.CurFont, u"<ＭＳ 明朝>");
    ASSERT_EQ(d.EntTextN, 1);
    EXPECT_EQ(d.EntText[0].st, u"日本語  テキスト");
    EXPECT_EQ(d.EntCircN, 1);
    EXPECT_EQ(d.EntN, 2);
  }
}

// The same bytes read from memory, in blocks of any size, give the store and
// the result that the file gives.
TEST(ReaderFile, BytesInMemoryReadAsTheFile) {
  for (const char* name : {"encoding-cp932.txt", "encoding-utf8-bom.txt",
                           "encoding-utf16le-bom.txt", "encoding-utf16be-bom.txt"}) {
    TJGdata fromFile;
    ASSERT_TRUE(fromFile.OpenTempFile(kData / name));
    const std::string bytes = TestSupport::ReadBytes(kData / name);
    for (const std::size_t blockBytes : {std::size_t{1}, std::size_t{7}, MyFunc::kLineBlockBytes}) {
      SCOPED_TRACE(testing::Message() << name << ", blocks of " << blockBytes);
      TJGdata fromBytes;
      EXPECT_TRUE(TempFileStreams::Read(fromBytes, bytes, blockBytes));
      EXPECT_EQ(StoreDump::Of(fromBytes), StoreDump::Of(fromFile));
      EXPECT_EQ(fromBytes.TempFileRead.encoding, fromFile.TempFileRead.encoding);
      EXPECT_EQ(fromBytes.MojiCode, fromFile.MojiCode);
    }
  }
  TJGdata cut;
  EXPECT_FALSE(TempFileStreams::Read(cut, std::string_view("hd\r\n\0lg1\r\n", 9)));
  EXPECT_TRUE(cut.TempFileRead.cutByNul);
}

TEST(ReaderFile, AFileThatIsNotThereReadsNothing) {
  const std::filesystem::path missing = kData / "no-such-file.txt";
  for (const std::filesystem::path& name : {missing, std::filesystem::path{}, kData}) {
    SCOPED_TRACE(name.string());
    TJGdata d;
    d.MojiCode = true;
    d.ZumenFile = u"kept";
    EXPECT_FALSE(d.OpenTempFile(name));
    EXPECT_FALSE(d.MojiCode);
    EXPECT_EQ(d.ZumenFile, u"kept");
    EXPECT_EQ(d.EntN, 0);
  }
}

// The lines before the NUL are read, but the read is not whole: the circle
// after the NUL was never seen, and a conversion must not write this store.
TEST(ReaderFile, LinesEndAtCrLfCrOrLfAndTheTextAtANul) {
  TJGdata d;
  EXPECT_FALSE(d.OpenTempFile(kData / "line-ends.txt"));
  EXPECT_TRUE(d.TempFileRead.cutByNul);
  EXPECT_EQ(d.TempFileRead.fault, MyFunc::FileFault::None);
  ASSERT_EQ(d.EntLineN, 5);
  for (int32_t k = 0; k < 5; ++k) {
    EXPECT_EQ(d.EntLine[k].x1, k + 1);
    EXPECT_EQ(d.EntLine[k].y2, k + 2);
  }
  EXPECT_EQ(d.EntCircN, 0);
}

// A large file's lists are sized from its start; a file whose later part
// holds other kinds than its start must read whole all the same.
TEST(ReaderFile, ALargeFileWhoseKindsChangeReadsWhole) {
  std::string bytes;
  constexpr int32_t kLines = 400000, kCircles = 300000, kTexts = 100000;
  for (int32_t k = 0; k < kLines; ++k) bytes += "1 2 3 " + std::to_string(k) + "\r\n";
  for (int32_t k = 0; k < kCircles; ++k) bytes += "ci 0 0 " + std::to_string(k + 1) + "\r\n";
  for (int32_t k = 0; k < kTexts; ++k) bytes += "ch 0 0 1 0 \"t" + std::to_string(k) + "\r\n";
  TestSupport::TempFolder folder;
  TestSupport::WriteBytes(folder / "large.txt", bytes);

  TJGdata d;
  ASSERT_TRUE(d.OpenTempFile(folder / "large.txt"));
  ASSERT_EQ(d.EntLineN, kLines);
  ASSERT_EQ(d.EntCircN, kCircles);
  ASSERT_EQ(d.EntTextN, kTexts);
  ASSERT_EQ(d.EntN, kLines + kCircles + kTexts);
  EXPECT_EQ(d.EntLine[kLines - 1].y2, kLines - 1);
  EXPECT_EQ(d.EntCirc[kCircles - 1].cr, kCircles);
  EXPECT_EQ(d.EntText[kTexts - 1].st, u"t" + MyFunc::IntToStrNum(kTexts - 1));
  EXPECT_EQ(d.EntNo[kLines + kCircles], (TJwwEntNo{ykText, 0}));
}

TEST(ReaderFile, ASmallHostFileOfEveryLineKind) {
  TJGdata d;
  ASSERT_TRUE(d.OpenTempFile(kData / "every-line-kind.txt"));
  EXPECT_FALSE(d.MojiCode);
  EXPECT_EQ(d.ZumenFile, u"C:\\jww\\図面 1.jww");
  EXPECT_EQ(d.LGrpScale[15], 50);
  EXPECT_EQ(d.ZumenXsize, 420);
  EXPECT_EQ(d.Mojisyu[2], (TJwwMojisyu{2.5, 2.5, 0, 1}));
  EXPECT_EQ(d.AreaX1, -100);
  EXPECT_EQ(d.IPointN, 2);
  EXPECT_EQ(d.IPoints[2], (TJwwIndPoint{true, 10, 0, 2}));
  EXPECT_EQ(d.CurLay, 8);
  EXPECT_EQ(d.CurCol, 2);
  EXPECT_EQ(d.CurWid, 17);
  EXPECT_EQ(d.CurMjs, 2);
  EXPECT_EQ(d.CurFont, u"<ＭＳ ゴシック>");

  const TJwwKind order[] = {ykLine,   ykCircle, ykArc,    ykPoint,  ykMark,   ykText,
                            ykDim,    ykBlock,  ykSolid3, ykSolid4, ykSolidC, ykSolidE,
                            ykSolidO, ykSolidG, ykLine,   ykLine};
  ASSERT_EQ(d.EntN, 16);
  for (int32_t k = 0; k < 16; ++k) EXPECT_EQ(d.EntNo[k].yn, order[k]) << "entry " << k;

  EXPECT_EQ(d.EntPnt[0].att.Col, 3);
  EXPECT_EQ(d.EntText[0].st, u"文字  列");
  EXPECT_EQ(d.EntText[0].cc, 4);
  EXPECT_EQ(d.EntDim[0].lin.x2, 1000);
  EXPECT_EQ(d.EntDim[0].txt.st, u"1000");
  EXPECT_EQ(d.EntBlk[0].nam, u"部品");
  EXPECT_EQ(d.EntSldE[0].Color, 255);
  EXPECT_EQ(d.EntSldE[0].fl, 100);
  EXPECT_EQ(d.EntLine[1].CrvNo, 1);
  EXPECT_EQ(d.EntLine[2].CrvNo, 1);
  EXPECT_EQ(d.EntLine[2].att.Col, 3);
}

TEST(ReaderFile, ReadingLeavesTheEndStateForSInitToReset) {
  TJGdata d;
  TJGdataProbe in(d);
  ASSERT_TRUE(d.OpenTempFile(kData / "every-line-kind.txt"));
  EXPECT_EQ(in.w_Col(), 3);
  EXPECT_EQ(in.w_SlCol(), 255);
  EXPECT_EQ(in.w_CrvNo(), 1);
  EXPECT_FALSE(in.w_FlgCol());

  d.S_Init();
  EXPECT_EQ(in.w_Col(), 1);
  EXPECT_EQ(in.w_SlCol(), 0);
  EXPECT_EQ(in.w_Font(), u"<ＭＳ ゴシック>");
  EXPECT_TRUE(in.w_FlgCol());
  EXPECT_EQ(in.w_CrvNo(), 1);
  EXPECT_EQ(d.CurCol, 2);  // the host's settings stay
}

// ---------------------------------------------------------------------------
// What a read reports beyond its lines
// ---------------------------------------------------------------------------

// Whether the file began as the host writes it, and whether decoding put a
// stand-in where bytes named no character. Both leave the lines as they are
// read: "caf" and its replaced byte still make a text.
TEST(ReaderFile, AReadReportsTheHostsFirstLineAndReplacedBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    bool fromHost;
    bool replaced;
  };
  const auto Utf16LE = [](std::string_view ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) bytes += {c, '\0'};
    return bytes;
  };
  const Case cases[] = {
      {"host file", "hq\r\nlg1\r\nci 0 0 5\r\n", true, false},
      {"hq not first", "lg1\r\nhq\r\nci 0 0 5\r\n", false, false},
      {"hq with more on its line", "hq 1\r\nci 0 0 5\r\n", false, false},
      {"empty first line", "\r\nhq\r\nci 0 0 5\r\n", false, false},
      {"UTF-8 host file", "\xEF\xBB\xBFhq\r\nci 0 0 5\r\n", true, false},
      {"UTF-16 host file", Utf16LE("hq\r\nci 0 0 5\r\n"), true, false},
      // Code page 932 spells U+30FB itself as 81 45: that is no stand-in.
      {"code page 932 middle dot", "hq\r\nch 0 0 1 0 \"\x93\xFA\x81\x45\x96\x7B\r\n", true, false},
      {"Latin-1 cafe", "hq\r\nch 0 0 1 0 \"caf\xE9 au lait\r\n", true, true},
      {"EUC-JP", "ch 0 0 1 0 \"\xC6\xFC\xCB\xDC\r\n", false, true},
      {"a real middle dot beside a replaced byte", "ch 0 0 1 0 \"\x81\x45\xFC\xFC\r\n", false,
       true},
      {"UTF-8 replacement character spelled",
       "\xEF\xBB\xBF"
       "ch 0 0 1 0 \"\xEF\xBF\xBD\r\n",
       false, false},
      {"UTF-8 with a Latin-1 byte",
       "\xEF\xBB\xBF"
       "ch 0 0 1 0 \"caf\xE9\r\n",
       false, true},
  };
  TestSupport::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = folder / "JWC_TEMP.TXT";
    TestSupport::WriteBytes(file, c.bytes);
    TJGdata d;
    d.OpenTempFile(file);
    EXPECT_TRUE(d.TempFileRead.Whole());
    EXPECT_EQ(d.TempFileFromHost, c.fromHost);
    EXPECT_EQ(d.TempFileRead.replacedBytes, c.replaced);
    EXPECT_EQ(d.EntN, 1);
  }
}

// A read reports on its own file only: what an earlier read saw is gone.
TEST(ReaderFile, EachReadReportsOnItsOwnFile) {
  TestSupport::TempFolder folder;
  TestSupport::WriteBytes(folder / "host.txt", "hq\r\nch 0 0 1 0 \"caf\xE9\r\n");
  TestSupport::WriteBytes(folder / "other.txt", "ci 0 0 5\r\n");
  TJGdata d;
  d.OpenTempFile(folder / "host.txt");
  ASSERT_TRUE(d.TempFileFromHost);
  ASSERT_TRUE(d.TempFileRead.replacedBytes);
  d.OpenTempFile(folder / "other.txt");
  EXPECT_FALSE(d.TempFileFromHost);
  EXPECT_FALSE(d.TempFileRead.replacedBytes);
  d.OpenTempFile(folder / "host.txt");
  d.OpenTempFile(folder / "missing.txt");
  EXPECT_FALSE(d.TempFileFromHost);
  EXPECT_FALSE(d.TempFileRead.replacedBytes);
}

// ---------------------------------------------------------------------------
// Files written by real hosts
// ---------------------------------------------------------------------------

TEST_F(ReaderHostSamples, OneLineFileFromAHost) {
  TJGdata d;
  ASSERT_TRUE(d.OpenTempFile(TestSupport::HostSamplesFolder() / "host-10.3.6-one-line.cp932.txt"));
  EXPECT_TRUE(d.TempFileFromHost);
  EXPECT_FALSE(d.TempFileRead.replacedBytes);
  EXPECT_FALSE(d.MojiCode);
  EXPECT_EQ(d.ZumenFile, u"");
  EXPECT_EQ(d.LGrpScale[7], 100);
  EXPECT_EQ(d.Mojisyu[10], (TJwwMojisyu{10, 10, 1, 5}));
  EXPECT_EQ(d.AreaX1, 7306.10278372591);
  EXPECT_EQ(d.AreaY2, -2989.07922912206);
  EXPECT_EQ(d.CurCol, 2);
  EXPECT_EQ(d.CurMjs, 2);
  EXPECT_EQ(d.CurFont, u"<ＭＳ ゴシック>");
  ASSERT_EQ(d.EntN, 1);
  EXPECT_EQ(d.EntLine[0], (TJwwEntLine{TJwwEntAttr{0, 0, 0, 2, 1, 0, 0}, 0, -5000, 0, 5000, 0}));
}

TEST_F(ReaderHostSamples, CoordinateFileWithCurvesPointsAndSolids) {
  TJGdata d;
  ASSERT_TRUE(d.OpenTempFile(TestSupport::HostSamplesFolder() / "host-coordinate-file.cp932.txt"));
  EXPECT_EQ(d.EntLineN, 4);
  EXPECT_EQ(d.EntArcN, 3);
  EXPECT_EQ(d.EntCircN, 1);
  EXPECT_EQ(d.EntPntN, 2);
  EXPECT_EQ(d.EntSld3N, 1);
  EXPECT_EQ(d.EntSld4N, 1);
  EXPECT_EQ(d.EntN, 12);
  EXPECT_EQ(d.EntArc[2].sa, 270);
  EXPECT_EQ(d.EntArc[2].ea, 30);
  EXPECT_EQ(d.EntCirc[0].att.Wid, 42);
  EXPECT_EQ(d.EntPnt[1].att.Col, 4);
  EXPECT_EQ(d.EntSld4[0].att.Col, 5);
  EXPECT_TRUE(d.WidF);
}

TEST_F(ReaderHostSamples, CoordinateFileWithJapaneseTexts) {
  TJGdata d;
  ASSERT_TRUE(
      d.OpenTempFile(TestSupport::HostSamplesFolder() / "host-coordinate-file-2.cp932.txt"));
  EXPECT_EQ(d.EntLineN, 46);
  EXPECT_EQ(d.EntTextN, 43);
  EXPECT_EQ(d.EntN, 89);
  EXPECT_EQ(d.EntLine[0].att.Lay, 0);
  EXPECT_EQ(d.CurLay, 8);
  const TJwwEntText& last = d.EntText[42];
  EXPECT_EQ(last.st, u"門型データ・斜壁のあるデータ");
  EXPECT_FALSE(d.TempFileRead.replacedBytes);  // its "・" is the code page's own
  EXPECT_FALSE(d.TempFileFromHost);            // a coordinate file, not a transfer file
  EXPECT_EQ(last.cn, 0);
  EXPECT_EQ(last.mw, 20);
  EXPECT_EQ(last.att.Col, 1);
  EXPECT_EQ(d.EntText[28].st, u"15.000 , 20.000");
  EXPECT_EQ(d.EntText[0].cn, 2);
  EXPECT_EQ(d.EntText[0].mw, 3);  // text kind 2 of a file without "hcw"
}

}  // namespace
}  // namespace JwwGaibu
