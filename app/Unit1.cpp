// The main window's logic (see Unit1.h).
#include "Unit1.h"

#include <array>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "ArcSolidConversion.h"
#include "MyFunc.h"
#include "TextFile.h"

std::filesystem::path ExePath;

namespace {

constexpr char16_t kCountCaption[] = u"選択した円周ソリッド数：";
constexpr char16_t kNoSolidMessage[] = u"円周ソリッドは選択されていません";
constexpr char16_t kNotWholeMessage[] =
    u"転送ファイルを最後まで読み込めませんでした。図面は変更しません。";
constexpr char16_t kUnmarkedUtf16Message[] =
    u"転送ファイルが BOM のない UTF-16 で書かれているため、読み込めませんでした。"
    u"図面は変更しません。";
constexpr char16_t kReplacedBytesMessage[] =
    u"転送ファイルに、文字として読めない部分があります（別の文字コードで書かれている"
    u"ようです）。文字化けを防ぐため、図面は変更しません。";
constexpr char16_t kOutOfMemoryMessage[] =
    u"メモリが不足しているため変換できませんでした。図面は変更しません。";

// Block references cannot be written back: "hd" would delete them for good.
std::u16string CannotWriteBackMessage(const JwwGaibu::ReemissionReport& lost) {
  using JwwGaibu::LeftOutReason;
  const int32_t blocks = lost.Count(JwwGaibu::ykBlock, LeftOutReason::BlockReference);
  const int32_t others = lost.Total() - blocks;
  std::u16string what;
  if (blocks > 0) what = u"ブロック図形 " + MyFunc::IntToStrNum(blocks) + u" 個";
  if (others > 0) {
    if (!what.empty()) what += u"、";
    what += u"そのほかの要素 " + MyFunc::IntToStrNum(others) + u" 個";
  }
  return u"選択した図形の中に、外部変形では作図し直せないもの（" + what +
         u"）があります。変換すると消えてしまうため、図面は変更しません。"
         u"これらを選択しないで、もう一度実行してください。";
}

// What keeps a store from being written back, in the window's words: read
// only in part (a NUL byte before the end, a read error, memory that ran
// out; UTF-16 without its mark has a message of its own), read with
// stand-ins for bytes that named no character, whose texts would go back
// damaged, or holding entities that cannot be drawn anew. Empty when nothing
// is wrong, and when there is nothing to convert: OK says so then.
std::u16string Problem(const JwwGaibu::TJGdata& jg) {
  const Se2arc::WriteBackVerdict verdict = Se2arc::JudgeWriteBack(jg);
  switch (verdict.verdict) {
    case Se2arc::WriteBack::UnmarkedUtf16:
      return kUnmarkedUtf16Message;
    case Se2arc::WriteBack::ReadNotWhole:
      return kNotWholeMessage;
    case Se2arc::WriteBack::ReplacedBytes:
      return kReplacedBytesMessage;
    case Se2arc::WriteBack::CannotWriteBack:
      return CannotWriteBackMessage(verdict.cannotWriteBack);
    case Se2arc::WriteBack::NothingToConvert:
    case Se2arc::WriteBack::Allowed:
      return {};
  }
  return {};
}

// Without a message the host would only say 未実行 after a save that failed,
// or draw what a save that broke off midway had written.
std::u16string SaveFailureMessage(const MyFunc::SaveResult& save) {
  if (save.damaged) {
    // The file holds the new beginning and the old tail, which the host
    // executes without saying 未実行: only Undo brings the drawing back.
    return u"JWC_TEMP.TXT への書き込みが途中で失敗しました。Jw_cad に戻ったら、"
           u"必ず［戻る］で元に戻してください。";
  }
  std::u16string_view cause = u"書き込みエラー";
  if (save.fault == MyFunc::FileFault::Denied)
    cause = u"書き込みが許可されていないか、ほかのプログラムが使用中です";
  if (save.fault == MyFunc::FileFault::NoSpace) cause = u"ディスクに空きがありません";
  return u"JWC_TEMP.TXT に書き込めませんでした（" + std::u16string(cause) +
         u"）。図面は変更しません。";
}

}  // namespace

TForm1::TForm1(TForm1View& view, std::filesystem::path executable)
    : view_(view), executable_(std::move(executable)) {}

void TForm1::FormShow() try {
  // Appending an empty name keeps the folder with a trailing separator.
  ExePath = executable_.parent_path() / "";
  DatFile = std::filesystem::path(executable_).replace_extension(".dat");
  OpenDatFile();
  // A position kept from a monitor that is gone (or any far-off one) would
  // open the window where nobody sees it, while the host waits for it. A
  // window partly off the screen stays where it was.
  if (!view_.ShowsAnyPartAt(TWindowPos{Fmx, Fmy})) {
    Fmx = kDefaultPosition;
    Fmy = kDefaultPosition;
  }
  view_.SetPosition(TWindowPos{Fmx, Fmy});
  view_.SetStatusCaption(u"");
  OKflag = false;
  JG = std::make_unique<JwwGaibu::TJGdata>();
  // A missing transfer file leaves the store empty, and OK then says that no
  // solid was selected. One read only in part is announced at once, since a
  // user who cancels would otherwise never learn it, and refused on OK.
  JG->OpenTempFile(ExePath / "JWC_TEMP.TXT");
  if (JG->TempFileRead.fault == MyFunc::FileFault::OutOfMemory) {
    CancelForWantOfMemory();
    return;
  }
  JG->S_Init();
  view_.SetCountCaption(kCountCaption + MyFunc::IntToStrNum(JG->EntSldEN));
  if (const auto problem = Problem(*JG); !problem.empty()) view_.ShowMessage(problem);
} catch (const std::exception&) {
  CancelForWantOfMemory();
}

// A file too big to hold can never be converted: the user is told at once
// and the window closes as after Cancel. The store goes first, to give back
// the memory that the message needs.
void TForm1::CancelForWantOfMemory() {
  JG.reset();
  view_.ShowMessage(kOutOfMemoryMessage);
  Button2Click();
}

void TForm1::Button1Click() {
  // Converting part of the selection would make the host delete all of it
  // and draw back only that part, converting texts read with stand-ins would
  // draw them back damaged, and block references would be gone for good: say
  // so and close as Cancel does, so that the host says 未実行.
  if (const auto problem = JG ? Problem(*JG) : std::u16string{}; !problem.empty()) {
    view_.ShowMessage(problem);
    Button2Click();
    return;
  }
  if (!JG || JG->EntSldEN == 0) {
    view_.ShowMessage(kNoSolidMessage);
    return;
  }
  OKflag = true;
  view_.Close();
}

void TForm1::Button2Click() {
  OKflag = false;
  view_.Close();
}

void TForm1::FormClose() {
  if (OKflag && JG && Converted()) {
    const TWindowPos pos = view_.Position();
    Fmx = pos.left;
    Fmy = pos.top;
    SaveDatFile();
  }
  JG.reset();
}

// The transfer file is written in one step at the end of the run, so when
// memory runs out on the way it is still the host's own, and the settings
// stay as they were: the window closes as after Cancel.
bool TForm1::Converted() {
  try {
    RunGaibuProc();
    if (JG->TempFileSave.fault != MyFunc::FileFault::OutOfMemory) return true;
  } catch (const std::exception&) {
  }
  JG.reset();
  view_.ShowMessage(kOutOfMemoryMessage);
  return false;
}

void TForm1::OpenDatFile() {
  Fmx = kDefaultPosition;
  Fmy = kDefaultPosition;
  if (!MyFunc::FileThere(DatFile)) return;
  const auto content = MyFunc::LoadTextFile(DatFile);
  if (!content) return;
  // A line that is not a number gives 0, not the default: only missing
  // lines keep it.
  const auto lines = MyFunc::SplitLines(content->text);
  if (lines.size() > 0) Fmx = MyFunc::StrToIntNum(lines[0]);
  if (lines.size() > 1) Fmy = MyFunc::StrToIntNum(lines[1]);
}

void TForm1::SaveDatFile() {
  // The save replaces the file in one step; when it fails, or memory runs
  // out before it, the old position stays, which is better than the
  // defaults.
  try {
    const std::array<std::u16string, 2> lines{MyFunc::IntToStrNum(Fmx), MyFunc::IntToStrNum(Fmy)};
    MyFunc::SaveTextFile(DatFile, lines, MyFunc::TextEncoding::Utf8);
  } catch (const std::bad_alloc&) {
  }
}

void TForm1::RunGaibuProc() {
  const Se2arc::ConversionResult result = Se2arc::RunArcSolidConversion(
      *JG, ExePath / "JWC_TEMP.TXT",
      [this](std::u16string_view text) { view_.SetStatusCaption(text); });
  // Memory that ran out is told by the caller, which also frees the store.
  if (result.readIntact && !result.saved &&
      JG->TempFileSave.fault != MyFunc::FileFault::OutOfMemory) {
    view_.ShowMessage(SaveFailureMessage(JG->TempFileSave));
  }
}
