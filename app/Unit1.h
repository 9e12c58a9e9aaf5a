// The main window's logic: the settings file with the window position, the
// loading of the transfer file on show, the OK and Cancel handlers and the
// conversion run on close. Knows nothing of Win32; it talks to the window
// through TForm1View, so the tests drive it with a fake.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "Form1View.h"
#include "JwwGaibu.h"

// The application title: the window caption and the message box caption.
inline constexpr char16_t kApplicationTitle[] = u"q736－円周ソリッドを円に変更";

// Folder of the executable with a trailing separator; set by FormShow, used
// for the transfer file's path. Lives until the program ends.
extern std::filesystem::path ExePath;

class TForm1 {
 public:
  // `executable` is the full path of the running program; the transfer file
  // and the settings file are looked for beside it.
  TForm1(TForm1View& view, std::filesystem::path executable);

  void FormShow();
  void FormClose();
  void Button1Click();  // OK
  void Button2Click();  // Cancel

  void OpenDatFile();
  void SaveDatFile();
  void RunGaibuProc();

  // The window's left and top without a kept position.
  static constexpr int32_t kDefaultPosition = 50;

  std::filesystem::path DatFile;   // the settings file
  bool OKflag = false;             // OK was accepted: FormClose converts
  int32_t Fmx = kDefaultPosition;  // window left, as read or to be written
  int32_t Fmy = kDefaultPosition;  // window top
  std::unique_ptr<JwwGaibu::TJGdata> JG;

 private:
  // FormShow's way out when memory runs out: the message, then Cancel.
  void CancelForWantOfMemory();
  // RunGaibuProc; false, with the message to the user, when memory ran out.
  bool Converted();

  TForm1View& view_;
  std::filesystem::path executable_;
};
