// The program's one window in plain Win32: the layout, colours, font and keys
// of the conversion tool's dialog. Every event goes straight to TForm1; this
// class only draws and forwards.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string_view>

#include "Unit1.h"
#include "WinHandles.h"

class MainWindow final : public TForm1View {
 public:
  MainWindow(HINSTANCE instance, std::filesystem::path executable);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates the window hidden, runs FormShow (which places it), then shows
  // it, unless a message of FormShow has shown it already. False when the
  // window could not be created.
  bool Show(int showCommand);
  HWND Handle() const { return hwnd_; }

  // TForm1View
  void SetCountCaption(std::u16string_view text) override;
  void SetStatusCaption(std::u16string_view text) override;
  void ShowMessage(std::u16string_view text) override;
  TWindowPos Position() const override;
  void SetPosition(TWindowPos pos) override;
  bool ShowsAnyPartAt(TWindowPos pos) const override;
  void Close() override;

 private:
  static LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK PanelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
  void CreateControls();
  // Shows the window as the program was asked to, once.
  void Appear();
  HWND CreateChild(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style,
                   DWORD exStyle, int x, int y, int width, int height, int id = 0);
  HWND CreateLabel(HWND parent, const wchar_t* text, int x, int y);
  int TextWidth(std::wstring_view text) const;  // in the window's font
  HBRUSH ControlColour(HDC dc, HWND control);

  HINSTANCE instance_;
  TForm1 form_;
  BrushHandle formBrush_;
  BrushHandle memoBrush_;
  FontHandle font_;
  HWND hwnd_ = nullptr;
  HWND labelA_ = nullptr;
  HWND labelM_ = nullptr;
  HWND memo_ = nullptr;
  HWND button1_ = nullptr;
  HWND button2_ = nullptr;
  HWND lastFocus_ = nullptr;
  int showCommand_ = SW_SHOWNORMAL;
};
