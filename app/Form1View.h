// What the main window's logic needs from a window: captions, the status
// line, a message box, the window position and closing. The Win32 window
// implements it; the tests use a fake that records every call.
#pragma once

#include <cstdint>
#include <string_view>

struct TWindowPos {
  int32_t left = 0;
  int32_t top = 0;
  bool operator==(const TWindowPos&) const = default;
};

class TForm1View {
 public:
  virtual ~TForm1View() = default;

  // LabelA, the line with the number of circumference solids.
  virtual void SetCountCaption(std::u16string_view text) = 0;
  // LabelM, the status line. Painted before the call returns, since the
  // conversion run holds the thread and no paint message gets through.
  virtual void SetStatusCaption(std::u16string_view text) = 0;
  // A modal message box with the application title and one OK button.
  virtual void ShowMessage(std::u16string_view text) = 0;
  // The window's outer top-left corner in screen pixels.
  virtual TWindowPos Position() const = 0;
  virtual void SetPosition(TWindowPos pos) = 0;
  // Whether any part of the window, with its top-left corner at `pos`, would
  // lie on one of the monitors attached now.
  virtual bool ShowsAnyPartAt(TWindowPos pos) const = 0;
  // Closes the window the way its close button does; the window calls
  // TForm1::FormClose on the way.
  virtual void Close() = 0;
};
