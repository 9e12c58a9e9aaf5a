// The conversion tool without its window: TForm1 driven through a fake view
// in a temporary folder that stands for the executable's folder, and the
// conversion rules of the circumference solids.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "ArcSolidConversion.h"
#include "EscKeyProbe.h"
#include "FailingAllocation.h"
#include "FileFaults.h"
#include "JwwGaibu.h"
#include "ListGrowth.h"
#include "MyFunc.h"
#include "ReadLines.h"
#include "SolidCurves.h"
#include "TestSupport.h"
#include "TextFile.h"
#include "Unit1.h"

namespace {

namespace fs = std::filesystem;
using JwwGaibu::TJGdata;
using JwwGaibu::TJwwEntArc;
using JwwGaibu::TJwwEntAttr;
using JwwGaibu::TJwwEntCircle;
using JwwGaibu::TJwwEntNo;
using JwwGaibu::TJwwEntSldC;

constexpr double kPi = std::numbers::pi;

// ---------------------------------------------------------------------------
// Fixtures
// ---------------------------------------------------------------------------

// Records what the logic asks of its window, in order.
class FakeView final : public TForm1View {
 public:
  void SetCountCaption(std::u16string_view text) override { countCaption = text; }
  void SetStatusCaption(std::u16string_view text) override { statuses.emplace_back(text); }
  void ShowMessage(std::u16string_view text) override { messages.emplace_back(text); }
  TWindowPos Position() const override { return position; }
  void SetPosition(TWindowPos pos) override { position = pos; }
  // A window of 463 × 263 pixels against the monitors below.
  bool ShowsAnyPartAt(TWindowPos pos) const override {
    for (const Monitor& m : monitors) {
      if (pos.left + kWidth > m.left && pos.left < m.right && pos.top + kHeight > m.top &&
          pos.top < m.bottom)
        return true;
    }
    return false;
  }
  void Close() override { ++closeRequests; }

  std::u16string countCaption;
  std::vector<std::u16string> statuses;
  std::vector<std::u16string> messages;
  TWindowPos position{-1000, -1000};
  int closeRequests = 0;

  struct Monitor {
    int32_t left, top, right, bottom;
  };
  static constexpr int32_t kWidth = 463;
  static constexpr int32_t kHeight = 263;
  std::vector<Monitor> monitors{{0, 0, 1920, 1080}};
};

using TestSupport::ReadBytes;
using TestSupport::WriteBytes;

fs::path GoldenDir() { return fs::path(SE2ARC_TEST_DATA_DIR) / ".." / "golden"; }

// A fresh folder that stands for the executable's folder, with the window's
// logic bound to a fake view and to "se2arc.exe" in that folder.
class FormTest : public ::testing::Test {
 protected:
  void TearDown() override { MyFunc::SetEscKeyProbe({}); }

  fs::path TransferFile() const { return folder / "JWC_TEMP.TXT"; }
  fs::path SettingsFile() const { return folder / "se2arc.dat"; }

  // Writes the transfer file in code page 932 with CR LF, as the host does.
  void WriteTransferFile(const std::vector<std::u16string>& lines) const {
    ASSERT_TRUE(MyFunc::SaveTextFile(TransferFile(), lines, MyFunc::TextEncoding::Ansi));
  }

  // Closes the window as the Win32 window does after Close(): FormClose runs.
  void CloseIfAsked() {
    if (view.closeRequests > 0) form.FormClose();
  }

  TestSupport::TempFolder temp;
  const fs::path folder = temp.path();
  FakeView view;
  TForm1 form{view, folder / "se2arc.exe"};
};

const std::vector<std::u16string> kTwoSolids = {
    u"hq",
    u"lg0",
    u"ly0",
    u"lc2",
    u"lt1",
    u" 0 0 10 0",
    u"se 5 5 1 1 0 0 6.28318530717959 100",
    u"se 5 5 2 1 0 0 3.14159265358979 0",
};

// ---------------------------------------------------------------------------
// Settings file
// ---------------------------------------------------------------------------

TEST_F(FormTest, WindowPositionComesFromTheSettingsFile) {
  struct Case {
    const char* name;
    std::optional<std::string> bytes;  // nullopt: no settings file
    TWindowPos expected;
  };
  const Case cases[] = {
      {"no file", std::nullopt, {50, 50}},
      {"two lines", "120\r\n-30\r\n", {120, -30}},
      {"one line", "300\r\n", {300, 50}},
      {"not a number", "abc\r\n80\r\n", {0, 80}},
      {"empty second line", "7\r\n\r\n", {7, 0}},
      {"empty file", "", {50, 50}},
      {"byte-order mark, LF only, third line",
       "\xEF\xBB\xBF"
       "11\n22\n33\n",
       {11, 22}},
      {"no line end", "12\r\n34", {12, 34}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(SettingsFile());
    if (c.bytes) WriteBytes(SettingsFile(), *c.bytes);
    view.position = {-1000, -1000};
    form.FormShow();
    EXPECT_EQ(view.position, c.expected);
    EXPECT_EQ(form.Fmx, c.expected.left);
    EXPECT_EQ(form.Fmy, c.expected.top);
    form.FormClose();
  }
}

// A window that would lie wholly off every monitor opens at the default
// place; one partly on a monitor stays where the settings put it.
TEST_F(FormTest, WindowOffEveryMonitorOpensAtTheDefaultPlace) {
  using Monitor = FakeView::Monitor;
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<Monitor> monitors;
    TWindowPos expected;
  };
  const std::vector<Monitor> one{{0, 0, 1920, 1080}};
  const std::vector<Monitor> two{{0, 0, 1920, 1080}, {1920, -200, 3840, 880}};
  const Case cases[] = {
      {"far off", "99999\r\n99999\r\n", one, {50, 50}},
      {"far off to the upper left", "-99999\r\n-99999\r\n", one, {50, 50}},
      {"partly above the screen", "120\r\n-30\r\n", one, {120, -30}},
      {"one column left of the screen", "-462\r\n0\r\n", one, {-462, 0}},
      {"just beyond the left edge", "-463\r\n0\r\n", one, {50, 50}},
      {"just below the bottom edge", "0\r\n1080\r\n", one, {50, 50}},
      {"on the second monitor", "2500\r\n-100\r\n", two, {2500, -100}},
      {"second monitor gone", "2500\r\n-100\r\n", one, {50, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(SettingsFile(), c.bytes);
    view.monitors = c.monitors;
    view.position = {-1000, -1000};
    form.FormShow();
    EXPECT_EQ(view.position, c.expected);
    form.FormClose();
  }
}

TEST_F(FormTest, SavedSettingsAreTwoCrLfLinesAfterAByteOrderMark) {
  form.FormShow();
  form.Fmx = 120;
  form.Fmy = -30;
  form.SaveDatFile();
  EXPECT_EQ(ReadBytes(SettingsFile()),
            "\xEF\xBB\xBF"
            "120\r\n-30\r\n");

  form.Fmx = 0;
  form.Fmy = 2147483647;
  form.SaveDatFile();
  EXPECT_EQ(ReadBytes(SettingsFile()),
            "\xEF\xBB\xBF"
            "0\r\n2147483647\r\n");
  form.FormClose();
}

// ---------------------------------------------------------------------------
// Show, OK, Cancel, close
// ---------------------------------------------------------------------------

TEST_F(FormTest, ShowCountsTheSolidsAndClearsTheStatusLine) {
  std::vector<std::u16string> lines{u"hq", u" 0 0 1 1"};
  for (int i = 0; i < 12; ++i) lines.push_back(u"se 0 0 5 1 0 0 1 0");
  WriteTransferFile(lines);

  form.FormShow();
  EXPECT_EQ(view.countCaption, u"選択した円周ソリッド数：12");
  EXPECT_EQ(view.statuses, std::vector<std::u16string>{u""});
  EXPECT_FALSE(form.OKflag);
  ASSERT_NE(form.JG, nullptr);
  EXPECT_EQ(form.DatFile, folder / "se2arc.dat");
  EXPECT_EQ(ExePath / "JWC_TEMP.TXT", TransferFile());
  form.FormClose();
}

TEST_F(FormTest, MissingTransferFileShowsZeroAndOkSaysSo) {
  form.FormShow();
  EXPECT_EQ(view.countCaption, u"選択した円周ソリッド数：0");
  form.Button1Click();
  EXPECT_EQ(view.messages, std::vector<std::u16string>{u"円周ソリッドは選択されていません"});
  EXPECT_EQ(view.closeRequests, 0);
  form.FormClose();
  EXPECT_FALSE(fs::exists(TransferFile()));
}

TEST_F(FormTest, OkWithoutSolidsStaysOpenAndCancelThenTouchesNothing) {
  WriteTransferFile({u"hq", u"lg0", u" 0 0 10 0", u"ci 0 0 5"});
  const std::string before = ReadBytes(TransferFile());

  form.FormShow();
  form.Button1Click();
  EXPECT_EQ(view.messages, std::vector<std::u16string>{u"円周ソリッドは選択されていません"});
  EXPECT_EQ(view.closeRequests, 0);
  EXPECT_FALSE(form.OKflag);
  ASSERT_NE(form.JG, nullptr);  // still open, still loaded

  form.Button2Click();
  EXPECT_EQ(view.closeRequests, 1);
  CloseIfAsked();
  EXPECT_EQ(ReadBytes(TransferFile()), before);
  EXPECT_FALSE(fs::exists(SettingsFile()));
  EXPECT_EQ(form.JG, nullptr);
}

TEST_F(FormTest, OkConvertsSavesThePositionAndFreesTheStore) {
  WriteTransferFile(kTwoSolids);
  form.FormShow();
  view.position = {321, 45};  // the user moved the window
  form.Button1Click();
  EXPECT_TRUE(view.messages.empty());
  EXPECT_TRUE(form.OKflag);
  ASSERT_EQ(view.closeRequests, 1);
  CloseIfAsked();

  EXPECT_EQ(view.statuses, (std::vector<std::u16string>{
                               u"",
                               u"処理中です",
                               u"円周ソリッドのチェック中です",
                               u"円周ソリッド→円　変更中です",
                               u"ファイル生成中です",
                           }));
  EXPECT_EQ(ReadBytes(TransferFile()),
            "hd\r\nlg0\r\nly0\r\nlc2\r\nlt1\r\n0 0 10 0\r\n"
            "ci 5 5 1\r\nci 5 5 2 0 180 1 0\r\n");
  EXPECT_EQ(ReadBytes(SettingsFile()),
            "\xEF\xBB\xBF"
            "321\r\n45\r\n");
  EXPECT_EQ(form.Fmx, 321);
  EXPECT_EQ(form.Fmy, 45);
  EXPECT_EQ(form.JG, nullptr);
}

// Cancel, Esc (the same button), Alt+F4 and the title bar all leave OKflag
// false: nothing is written, and a moved window keeps the old settings.
TEST_F(FormTest, ClosingWithoutOkWritesNothing) {
  for (const bool byCancel : {true, false}) {
    SCOPED_TRACE(byCancel ? "Cancel" : "title bar");
    WriteTransferFile(kTwoSolids);
    WriteBytes(SettingsFile(),
               "\xEF\xBB\xBF"
               "70\r\n80\r\n");
    const std::string transferBefore = ReadBytes(TransferFile());

    form.FormShow();
    view.position = {500, 600};
    if (byCancel) {
      form.Button2Click();
      EXPECT_EQ(view.closeRequests, 1);
      view.closeRequests = 0;
    }
    form.FormClose();

    EXPECT_EQ(ReadBytes(TransferFile()), transferBefore);
    EXPECT_EQ(ReadBytes(SettingsFile()),
              "\xEF\xBB\xBF"
              "70\r\n80\r\n");
    EXPECT_EQ(form.JG, nullptr);
    EXPECT_EQ(view.statuses, std::vector<std::u16string>{u""});
    view.statuses.clear();
  }
}

TEST_F(FormTest, CancelAfterAFailedOkStillWritesNothing) {
  WriteTransferFile({u"hq", u" 0 0 10 0"});
  form.FormShow();
  form.Button1Click();
  form.Button1Click();
  EXPECT_EQ(view.messages.size(), 2u);
  form.Button2Click();
  CloseIfAsked();
  EXPECT_FALSE(fs::exists(SettingsFile()));
}

// A transfer file that cannot be written back as it was written: read only
// in part (a NUL byte before its end, here before the second solid), UTF-16
// without its byte-order mark, or read with stand-ins for bytes that name no
// character (UTF-8 without its mark, Latin-1), whose texts would go back
// damaged. The window says so as it opens, with the count of what was read,
// so that a user who cancels learns it too. Converting would make the host
// delete the whole selection and draw back a part of it or damaged texts,
// so OK says it again and closes the window as Cancel does: either way
// nothing is written, neither the transfer file nor the settings.
TEST_F(FormTest, ATransferFileNotReadAsWrittenIsAnnouncedOnShowAndNeverWritten) {
  const std::u16string notWhole =
      u"転送ファイルを最後まで読み込めませんでした。図面は変更しません。";
  const std::u16string unmarkedUtf16 =
      u"転送ファイルが BOM のない UTF-16 で書かれているため、読み込めませんでした。"
      u"図面は変更しません。";
  const std::u16string replaced =
      u"転送ファイルに、文字として読めない部分があります（別の文字コードで書かれている"
      u"ようです）。文字化けを防ぐため、図面は変更しません。";
  const std::u16string japaneseText = u"ch 10 20 1 0 \"円周ソリッドの変換例";
  const std::u16string font = u"cn\"$<ＭＳ ゴシック>";
  std::string host = "hq\r\n 0 0 10 0\r\nse 5 5 1 1 0 0 6.28318530717959 100\r\n";
  std::string utf8 = host + MyFunc::ToUtf8(font) + "\r\n" + MyFunc::ToUtf8(japaneseText) + "\r\n";
  std::string utf16;
  for (const char16_t unit : MyFunc::FromUtf8(utf8)) {
    utf16 += static_cast<char>(unit & 0xFF);
    utf16 += static_cast<char>(unit >> 8);
  }
  const struct {
    const char* name;
    std::string bytes;
    std::u16string message;
    int solidsRead;
  } cases[] = {
      {"a NUL before the end",
       host + std::string(1, '\0') + "se 5 5 2 1 0 0 3.14159265358979 0\r\n", notWhole, 1},
      {"UTF-16 without its mark", utf16, unmarkedUtf16, 0},
      {"UTF-8 without its mark", utf8, replaced, 1},
      {"Latin-1", host + "ch 0 0 1 0 \"caf\xE9 au lait\r\n", replaced, 1},
  };
  for (const auto& c : cases) {
    for (const bool byOk : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (byOk ? ", OK" : ", Cancel"));
      WriteBytes(TransferFile(), c.bytes);
      WriteBytes(SettingsFile(),
                 "\xEF\xBB\xBF"
                 "70\r\n80\r\n");
      view.messages.clear();
      view.closeRequests = 0;

      form.FormShow();
      EXPECT_EQ(view.countCaption, u"選択した円周ソリッド数：" + MyFunc::IntToStrNum(c.solidsRead));
      EXPECT_EQ(view.messages, std::vector<std::u16string>{c.message});
      view.position = {500, 600};
      if (byOk) {
        form.Button1Click();
        EXPECT_EQ(view.messages, (std::vector<std::u16string>{c.message, c.message}));
      } else {
        form.Button2Click();
      }
      EXPECT_FALSE(form.OKflag);
      ASSERT_EQ(view.closeRequests, 1);
      CloseIfAsked();

      EXPECT_EQ(ReadBytes(TransferFile()), c.bytes);
      EXPECT_EQ(ReadBytes(SettingsFile()),
                "\xEF\xBB\xBF"
                "70\r\n80\r\n");
      EXPECT_EQ(form.JG, nullptr);
    }
  }
}

// A block reference cannot be drawn anew from a command file, so converting
// a selection that holds one would make the host delete it for good. The
// window says so as it opens; OK writes nothing and closes as Cancel, so the
// host says 未実行 and the drawing stays as it was.
TEST_F(FormTest, ASelectionWithBlockReferencesIsAnnouncedOnShowAndNeverWritten) {
  const std::string host =
      "hq\r\n 0 0 10 0\r\nBL 10 20 part\r\nse 5 5 1 1 0 0 6.28318530717959 100\r\n"
      "BL 0 0 other\r\n";
  const std::u16string message =
      u"選択した図形の中に、外部変形では作図し直せないもの（ブロック図形 2 個）があります。"
      u"変換すると消えてしまうため、図面は変更しません。"
      u"これらを選択しないで、もう一度実行してください。";
  WriteBytes(TransferFile(), host);
  form.FormShow();
  EXPECT_EQ(view.messages, std::vector<std::u16string>{message});
  form.Button1Click();
  EXPECT_EQ(view.messages, (std::vector<std::u16string>{message, message}));
  EXPECT_FALSE(form.OKflag);
  ASSERT_EQ(view.closeRequests, 1);
  CloseIfAsked();
  EXPECT_EQ(ReadBytes(TransferFile()), host);
}

// Entities the host wrote that no program should make (a two-point solid
// whose points coincide, a ring whose inner radius is above the outer) go
// back as the host wrote them, beside the converted curves.
TEST_F(FormTest, OkWritesBackTheHostsDegenerateSolidsAsTheyCame) {
  std::vector<std::u16string> lines = kTwoSolids;
  lines.push_back(u"sl 10 10 10 10");
  lines.push_back(u"so 0 0 5 1 0 0 6.28318530717959 100 8");
  WriteTransferFile(lines);
  form.FormShow();
  form.Button1Click();
  CloseIfAsked();
  EXPECT_TRUE(view.messages.empty());
  const std::string out = ReadBytes(TransferFile());
  EXPECT_TRUE(out.starts_with("hd\r\n"));
  EXPECT_NE(out.find("\r\nsl 10 10 10 10\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\r\nso 0 0 5 1 0 0 6.28318530717959 100\r\n"), std::string::npos) << out;
}

// A settings file that cannot be replaced keeps the position it had, rather
// than being deleted (which would send the window back to 50, 50).
TEST_F(FormTest, AFailedSettingsSaveKeepsTheOldPosition) {
  if (!TestFaults::kAvailable) GTEST_SKIP() << "no file size limit on this platform";
  WriteTransferFile(kTwoSolids);
  WriteBytes(SettingsFile(),
             "\xEF\xBB\xBF"
             "7\r\n8\r\n");
  form.FormShow();
  view.position = {123456, 654321};
  form.Button1Click();
  {
    // No room for the new settings (19 bytes), nor for the transfer file.
    const TestFaults::FileSizeLimit limit(12);
    CloseIfAsked();
  }
  EXPECT_EQ(ReadBytes(SettingsFile()),
            "\xEF\xBB\xBF"
            "7\r\n8\r\n");
}

// A transfer file that cannot be written (no room for it, here) leaves the
// host's own file, which changes nothing; the window says why, since the
// host would only report 未実行.
TEST_F(FormTest, AFailedSaveOfTheTransferFileSaysWhy) {
  if (!TestFaults::kAvailable) GTEST_SKIP() << "no file size limit on this platform";
  WriteTransferFile(kTwoSolids);
  const std::string before = ReadBytes(TransferFile());
  form.FormShow();
  form.Button1Click();
  {
    const TestFaults::FileSizeLimit limit(12);
    CloseIfAsked();
  }
  EXPECT_EQ(view.messages,
            std::vector<std::u16string>{
                u"JWC_TEMP.TXT "
                u"に書き込めませんでした（ディスクに空きがありません）。図面は変更しません。"});
  EXPECT_EQ(ReadBytes(TransferFile()), before);
}

// ---------------------------------------------------------------------------
// The whole output file
// ---------------------------------------------------------------------------

TEST_F(FormTest, OutputOfASmallDrawingMatchesTheGoldenFile) {
  fs::copy_file(GoldenDir() / "small_drawing.in.txt", TransferFile());
  form.FormShow();
  EXPECT_EQ(view.countCaption, u"選択した円周ソリッド数：4");
  form.Button1Click();
  CloseIfAsked();
  EXPECT_EQ(ReadBytes(TransferFile()), ReadBytes(GoldenDir() / "small_drawing.out.txt"));
}

TEST_F(FormTest, EscHeldDuringTheRunLeavesNoDeleteAndNoEntity) {
  fs::copy_file(GoldenDir() / "small_drawing.in.txt", TransferFile());
  MyFunc::SetEscKeyProbe([] { return true; });
  form.FormShow();
  view.position = {321, 45};
  form.Button1Click();
  CloseIfAsked();
  // Only the host's current layer group and layer remain: no "hd", so the
  // host deletes nothing and draws nothing.
  EXPECT_EQ(ReadBytes(TransferFile()), "lg2\r\nly5\r\n");
  // The window closed by OK, so its place is kept, as the readme says.
  EXPECT_EQ(ReadBytes(SettingsFile()),
            "\xEF\xBB\xBF"
            "321\r\n45\r\n");
}

TEST_F(FormTest, Utf8TransferFileIsWrittenBackInUtf8) {
  ASSERT_TRUE(MyFunc::SaveTextFile(
      TransferFile(),
      std::vector<std::u16string>{u"hq", u"ch 0 0 1 0 \"円", u"se 0 0 1 1 0 0 1 100"},
      MyFunc::TextEncoding::Utf8));
  form.FormShow();
  form.Button1Click();
  CloseIfAsked();
  const std::string out = ReadBytes(TransferFile());
  EXPECT_EQ(out.substr(0, 7),
            "\xEF\xBB\xBF"
            "hd\r\n");
  EXPECT_NE(out.find("ch 0 0 1 0 \"\xE5\x86\x86\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("ci 0 0 1\r\n"), std::string::npos) << out;
}

// ---------------------------------------------------------------------------
// Memory that runs out
// ---------------------------------------------------------------------------

constexpr char16_t kOutOfMemoryMessage[] =
    u"メモリが不足しているため変換できませんでした。図面は変更しません。";
constexpr char kSettings[] =
    "\xEF\xBB\xBF"
    "70\r\n80\r\n";

// Runs `step` with the n-th allocation failing; whether that allocation was
// reached, and whether an exception left the step.
struct FailedStep {
  bool reached = false;
  bool threw = false;
};
template <typename Step>
FailedStep FailAllocation(long n, Step&& step) {
  FailedStep result;
  FailingAllocation::FailOnce(n);
  try {
    step();
  } catch (...) {
    result.threw = true;
  }
  result.reached = FailingAllocation::Disarm();
  return result;
}

// Memory that runs out anywhere after OK (the conversion, the queued lines,
// the save) leaves the transfer file and the settings as Cancel would and
// tells the user; only where it runs out in the settings' save does the
// converted file stand, with the old position kept. No exception leaves
// FormClose, and the store is freed in every case.
TEST_F(FormTest, MemoryThatRunsOutAfterOkWritesAllOrNothing) {
  const std::string converted =
      "hd\r\nlg0\r\nly0\r\nlc2\r\nlt1\r\n0 0 10 0\r\nci 5 5 1\r\nci 5 5 2 0 180 1 0\r\n";
  bool metUntouched = false;
  bool metWritten = false;
  for (long n = 1;; ++n) {
    SCOPED_TRACE(n);
    WriteTransferFile(kTwoSolids);
    WriteBytes(SettingsFile(), kSettings);
    const std::string before = ReadBytes(TransferFile());
    view.messages.clear();
    form.FormShow();
    view.position = {500, 600};
    form.Button1Click();
    ASSERT_TRUE(form.OKflag);

    const FailedStep close = FailAllocation(n, [&] { form.FormClose(); });
    EXPECT_FALSE(close.threw);
    EXPECT_EQ(form.JG, nullptr);
    if (!close.reached) {
      EXPECT_EQ(ReadBytes(TransferFile()), converted);
      break;
    }
    if (ReadBytes(TransferFile()) == before) {
      metUntouched = true;
      EXPECT_EQ(view.messages, std::vector<std::u16string>{kOutOfMemoryMessage});
      EXPECT_EQ(ReadBytes(SettingsFile()), kSettings);
    } else {
      metWritten = true;
      EXPECT_EQ(ReadBytes(TransferFile()), converted);
      EXPECT_TRUE(view.messages.empty());
    }
  }
  EXPECT_TRUE(metUntouched);
  EXPECT_TRUE(metWritten);
}

// Memory that runs out while the window opens (the settings, the store, the
// reading of the transfer file, the count) either costs nothing that shows
// (a list sized on a guess grows as it goes) or tells the user and closes the
// window as Cancel does. A window that opens shows the whole selection.
TEST_F(FormTest, MemoryThatRunsOutWhileOpeningSaysSoAndClosesAsCancel) {
  WriteTransferFile(kTwoSolids);
  WriteBytes(SettingsFile(), kSettings);
  const std::string before = ReadBytes(TransferFile());
  bool metClosed = false;
  for (long n = 1;; ++n) {
    SCOPED_TRACE(n);
    view.messages.clear();
    view.countCaption.clear();
    view.closeRequests = 0;

    const FailedStep show = FailAllocation(n, [&] { form.FormShow(); });
    EXPECT_FALSE(show.threw);
    if (view.closeRequests > 0) {
      metClosed = true;
      EXPECT_EQ(view.messages, std::vector<std::u16string>{kOutOfMemoryMessage});
      EXPECT_EQ(form.JG, nullptr);
      EXPECT_FALSE(form.OKflag);
    } else {
      EXPECT_TRUE(view.messages.empty());
      EXPECT_EQ(view.countCaption, u"選択した円周ソリッド数：2");
      form.Button2Click();
    }
    CloseIfAsked();
    EXPECT_EQ(ReadBytes(TransferFile()), before);
    EXPECT_EQ(ReadBytes(SettingsFile()), kSettings);
    if (!show.reached) break;
  }
  EXPECT_TRUE(metClosed);
}

// ---------------------------------------------------------------------------
// Conversion rules
// ---------------------------------------------------------------------------

TJwwEntSldC Solid(int32_t fl, double he, double sa = 0, double da = 0, double ka = 0) {
  TJwwEntSldC s;
  s.att = TJwwEntAttr{0, 1, 2, 3, 4, 5, 0};
  s.Color = 255;
  s.cx = 10;
  s.cy = 20;
  s.cr = 7;
  s.he = he;
  s.ka = ka;
  s.sa = sa;
  s.da = da;
  s.fl = fl;
  return s;
}

// A store with `solids` appended as the reader would append them.
TJGdata StoreWith(const std::vector<TJwwEntSldC>& solids) {
  TJGdata jg;
  for (const TJwwEntSldC& s : solids) {
    jg.SetEntNo(JwwGaibu::ykSolidE, jg.EntSldEN);
    JwwGaibu::AddByGrowthRule(jg.EntSldE, jg.EntSldEN) = s;
  }
  return jg;
}

TEST(ConversionRules, CircleOrArcAndTheArcsAngles) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    TJwwEntSldC solid;
    bool circle;
    double sa, ea, he, ka;  // expected arc fields (unused for a circle)
  };
  const Case cases[] = {
      {"code 100, flatness 1: circle, angles unused", Solid(100, 1, 1, 2, 3), true, 0, 0, 0, 0},
      {"flatness 1 + 5e-11 still a circle", Solid(100, 1 + 5e-11), true, 0, 0, 0, 0},
      {"flatness 1 - 5e-11 still a circle", Solid(100, 1 - 5e-11), true, 0, 0, 0, 0},
      {"flatness 1 + 2e-10 an arc", Solid(100, 1 + 2e-10), false, 0, 0, 1 + 2e-10, 0},
      {"flatness 1.001 an arc", Solid(100, 1.001), false, 0, 0, 1.001, 0},
      {"flatness NaN an arc", Solid(100, nan), false, 0, 0, nan, 0},
      {"code 0 with a full span an arc", Solid(0, 1, 0, 2 * kPi), false, 0, 360, 1, 0},
      {"code 5 an arc", Solid(5, 1, 0, kPi), false, 0, 180, 1, 0},
      {"code -1 an arc", Solid(-1, 1, 0, kPi), false, 0, 180, 1, 0},
      {"start π/6, span π/3", Solid(0, 1, kPi / 6, kPi / 3), false, 30, 90, 1, 0},
      {"negative span: from its end to its start", Solid(0, 1, kPi / 6, -kPi / 3), false, -30, 30,
       1, 0},
      {"negative span ending at 0", Solid(0, 1, kPi / 2, -kPi / 2), false, 0, 90, 1, 0},
      {"negative start, positive span", Solid(0, 1, -kPi / 2, kPi / 4), false, -90, -45, 1, 0},
      {"negative start and span", Solid(0, 1, -kPi / 4, -kPi / 4), false, -90, -45, 1, 0},
      {"full turn backwards", Solid(0, 1, kPi / 2, -2 * kPi), false, -270, 90, 1, 0},
      {"tilt in degrees, flatness kept", Solid(0, 0.5, 0, kPi / 2, kPi / 4), false, 0, 90, 0.5, 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(JwwGaibu::BecomesCircle(c.solid), c.circle);
    TJGdata jg = StoreWith({c.solid});
    const Se2arc::ConversionCounts counts = Se2arc::ConvertCircumferenceSolids(jg);
    ASSERT_EQ(jg.EntN, 2);
    if (c.circle) {
      EXPECT_EQ(counts, (Se2arc::ConversionCounts{1, 0}));
      ASSERT_EQ(jg.EntCircN, 1);
      EXPECT_EQ(jg.EntArcN, 0);
      EXPECT_EQ(jg.EntNo[1], (TJwwEntNo{JwwGaibu::ykCircle, 0}));
      EXPECT_EQ(jg.EntCirc[0].cx, 10);
      EXPECT_EQ(jg.EntCirc[0].cy, 20);
      EXPECT_EQ(jg.EntCirc[0].cr, 7);
      continue;
    }
    EXPECT_EQ(counts, (Se2arc::ConversionCounts{0, 1}));
    ASSERT_EQ(jg.EntArcN, 1);
    EXPECT_EQ(jg.EntCircN, 0);
    EXPECT_EQ(jg.EntNo[1], (TJwwEntNo{JwwGaibu::ykArc, 0}));
    const TJwwEntArc& arc = jg.EntArc[0];
    EXPECT_EQ(arc.cx, 10);
    EXPECT_EQ(arc.cy, 20);
    EXPECT_EQ(arc.cr, 7);
    EXPECT_NEAR(arc.sa, c.sa, 1e-12);
    EXPECT_NEAR(arc.ea, c.ea, 1e-12);
    EXPECT_NEAR(arc.ka, c.ka, 1e-12);
    if (std::isnan(c.he)) {
      EXPECT_TRUE(std::isnan(arc.he));
    } else {
      EXPECT_EQ(arc.he, c.he);
    }
  }
}

// The degrees are x × 180 ÷ π in that order, and the end angle is the sum of
// the two converted angles, not the conversion of their sum. The values are
// picked so that each other way of computing differs in the last bit:
// 0.07 ÷ π × 180, 0.05 × (180 ÷ π), and (0.07 + 0.02) × 180 ÷ π.
TEST(ConversionRules, DegreesAreMultipliedFirstAndSummedAfterwards) {
  const double sa = 0.07;
  const double da = 0.02;
  const double ka = 0.05;
  ASSERT_NE(sa * 180.0 / kPi, sa / kPi * 180.0);
  ASSERT_NE(ka * 180.0 / kPi, ka * (180.0 / kPi));
  ASSERT_NE(sa * 180.0 / kPi + da * 180.0 / kPi, (sa + da) * 180.0 / kPi);

  TJGdata jg = StoreWith({Solid(0, 1, sa, da, ka)});
  Se2arc::ConvertCircumferenceSolids(jg);
  EXPECT_EQ(jg.EntArc[0].sa, sa * 180.0 / kPi);
  EXPECT_EQ(jg.EntArc[0].ea, sa * 180.0 / kPi + da * 180.0 / kPi);
  EXPECT_EQ(jg.EntArc[0].ka, ka * 180.0 / kPi);
}

TEST(ConversionRules, AttributesOfTheNewCurves) {
  struct Case {
    const char* name;
    TJwwEntAttr solid;
    TJwwEntAttr curve;
  };
  const Case cases[] = {
      {"arbitrary colour 10 becomes 2", {7, 3, 4, 10, 2, 9, 0}, {7, 3, 4, 2, 1, 9, 0}},
      {"colour 5 stays", {0, 0, 0, 5, 1, 0, 0}, {0, 0, 0, 5, 1, 0, 0}},
      {"colour 2 stays", {0, 0, 0, 2, 1, 0, 0}, {0, 0, 0, 2, 1, 0, 0}},
      {"line type always solid", {0, 15, 15, 1, 9, 0, 0}, {0, 15, 15, 1, 1, 0, 0}},
      {"attribute bits dropped", {0, 0, 0, 1, 1, 0, 31}, {0, 0, 0, 1, 1, 0, 0}},
      {"point number, group, layer, width kept",
       {99, 15, 11, 8, 3, 30000, 4},
       {99, 15, 11, 8, 1, 30000, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJwwEntSldC circle = Solid(100, 1);
    circle.att = c.solid;
    TJwwEntSldC arc = Solid(0, 1);
    arc.att = c.solid;
    TJGdata jg = StoreWith({circle, arc});
    Se2arc::ConvertCircumferenceSolids(jg);
    ASSERT_EQ(jg.EntCircN, 1);
    ASSERT_EQ(jg.EntArcN, 1);
    EXPECT_EQ(jg.EntCirc[0].att, c.curve);
    EXPECT_EQ(jg.EntArc[0].att, c.curve);
  }
}

TEST(ConversionRules, OrderListKeepsPositionsAndAppendsTheCurves) {
  TJGdata jg;
  JwwGaibu::ReadLines(jg, {u" 0 0 10 0", u"se 0 0 5 1 0 0 1 0", u"ch 0 0 1 0 \"A"});
  ASSERT_EQ(jg.EntN, 3);
  Se2arc::ConvertCircumferenceSolids(jg);
  ASSERT_EQ(jg.EntN, 4);
  EXPECT_EQ(jg.EntNo[0], (TJwwEntNo{JwwGaibu::ykLine, 0}));
  EXPECT_EQ(jg.EntNo[1], (TJwwEntNo{JwwGaibu::ykRemoved, 0}));  // its index is left
  EXPECT_EQ(jg.EntNo[2], (TJwwEntNo{JwwGaibu::ykText, 0}));
  EXPECT_EQ(jg.EntNo[3], (TJwwEntNo{JwwGaibu::ykArc, 0}));
  EXPECT_EQ(jg.EntSldEN, 0);
  EXPECT_EQ(jg.EntSldE.capacity(), 0u);
}

// Curves already in the store keep their places; the new ones go after them,
// and every list ends up exactly as long as its count.
TEST(ConversionRules, NewCurvesFollowTheOnesThatWereRead) {
  TJGdata jg;
  JwwGaibu::ReadLines(jg, {
                              u"ci 0 0 1",
                              u"se 0 0 5 1 0 0 1 0",  // arc
                              u"ci 0 0 2 0 90 1 0",
                              u"se 1 1 6 1 0 0 1 100",  // circle
                              u"ci 0 0 3 0 90 1 0",
                              u"se 2 2 7 1.5 0 0 1 100",  // arc
                          });
  ASSERT_EQ(jg.EntCircN, 1);
  ASSERT_EQ(jg.EntArcN, 2);
  ASSERT_EQ(jg.EntSldEN, 3);
  const Se2arc::ConversionCounts counts = Se2arc::ConvertCircumferenceSolids(jg);
  EXPECT_EQ(counts, (Se2arc::ConversionCounts{1, 2}));

  EXPECT_EQ(jg.EntCircN, 2);
  EXPECT_EQ(jg.EntArcN, 4);
  EXPECT_EQ(jg.EntN, 9);
  EXPECT_EQ(jg.EntCirc.size(), 2u);
  EXPECT_EQ(jg.EntArc.size(), 4u);
  EXPECT_EQ(jg.EntNo.size(), 9u);

  const std::vector<TJwwEntNo> expected = {
      {JwwGaibu::ykCircle, 0},  {JwwGaibu::ykRemoved, 0}, {JwwGaibu::ykArc, 0},
      {JwwGaibu::ykRemoved, 1}, {JwwGaibu::ykArc, 1},     {JwwGaibu::ykRemoved, 2},
      {JwwGaibu::ykArc, 2},     {JwwGaibu::ykCircle, 1},  {JwwGaibu::ykArc, 3},
  };
  EXPECT_EQ(jg.EntNo, expected);
  EXPECT_EQ(jg.EntCirc[0].cr, 1);
  EXPECT_EQ(jg.EntCirc[1].cr, 6);
  EXPECT_EQ(jg.EntArc[1].cr, 3);
  EXPECT_EQ(jg.EntArc[2].cr, 5);
  EXPECT_EQ(jg.EntArc[3].cr, 7);
}

// The counts are public fields; the conversion takes one set outside its
// list as the nearest end of the list and writes only inside the lists.
TEST(ConversionRules, CountsOutsideTheirListsAreTakenAsTheNearestEnd) {
  struct Case {
    const char* name;
    int32_t TJGdata::*count;
    int32_t value;
  };
  const Case cases[] = {
      {"more solids than stored", &TJGdata::EntSldEN, 7},
      {"solids below zero", &TJGdata::EntSldEN, -2},
      {"circles beyond their list", &TJGdata::EntCircN, 5000},
      {"circles below zero", &TJGdata::EntCircN, -1},
      {"arcs beyond their list", &TJGdata::EntArcN, INT32_MAX},
      {"order list beyond its list", &TJGdata::EntN, 3000},
      {"order list below zero", &TJGdata::EntN, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata jg;
    JwwGaibu::ReadLines(jg, {u"ci 0 0 1", u"se 0 0 5 1 0 0 1 0", u"se 1 1 6 1 0 0 1 100"});
    jg.EntCirc.resize(1);
    jg.EntNo.resize(3);
    jg.EntSldE.resize(2);
    jg.*c.count = c.value;
    Se2arc::ConvertCircumferenceSolids(jg);
    EXPECT_LE(static_cast<std::size_t>(jg.EntCircN), jg.EntCirc.size());
    EXPECT_LE(static_cast<std::size_t>(jg.EntArcN), jg.EntArc.size());
    EXPECT_LE(static_cast<std::size_t>(jg.EntN), jg.EntNo.size());
    EXPECT_GE(jg.EntCircN, 1);
    EXPECT_GE(jg.EntArcN, 0);
    EXPECT_EQ(jg.EntSldEN, 0);
  }
}

// Memory that runs out while the lists grow leaves every count and the
// order list as they were.
TEST(ConversionRules, MemoryThatRunsOutLeavesTheStoreAsItWas) {
  const TJGdata original = StoreWith({Solid(100, 1), Solid(0, 1), Solid(100, 1.5)});
  bool metFailure = false;
  for (long n = 1;; ++n) {
    SCOPED_TRACE(n);
    TJGdata jg = original;
    const FailedStep convert = FailAllocation(n, [&] { Se2arc::ConvertCircumferenceSolids(jg); });
    if (!convert.reached) break;
    metFailure = true;
    EXPECT_TRUE(convert.threw);
    EXPECT_EQ(jg.EntCircN, original.EntCircN);
    EXPECT_EQ(jg.EntArcN, original.EntArcN);
    EXPECT_EQ(jg.EntN, original.EntN);
    EXPECT_EQ(jg.EntNo, original.EntNo);
    EXPECT_EQ(jg.EntSldEN, original.EntSldEN);
  }
  EXPECT_TRUE(metFailure);
}

TEST(ConversionRules, RunReportsTheStatusTextsInOrderAndWritesTheFile) {
  TJGdata jg;
  JwwGaibu::ReadLines(jg, {u"lg1", u"ly2", u"se 0 0 5 1 0 0 1 100"});
  jg.S_Init();
  std::vector<std::u16string> statuses;
  const TestSupport::TempFolder folder;
  const fs::path out = folder / "JWC_TEMP.TXT";
  const Se2arc::ConversionResult result = Se2arc::RunArcSolidConversion(
      jg, out, [&](std::u16string_view text) { statuses.emplace_back(text); });
  EXPECT_TRUE(result.saved);
  EXPECT_EQ(result.counts, (Se2arc::ConversionCounts{1, 0}));
  EXPECT_EQ(statuses,
            (std::vector<std::u16string>{u"処理中です", u"円周ソリッドのチェック中です",
                                         u"円周ソリッド→円　変更中です", u"ファイル生成中です"}));
  EXPECT_EQ(ReadBytes(out), "hd\r\nlg1\r\nly2\r\nlc1\r\nlt1\r\nci 0 0 5\r\n");
}

}  // namespace
