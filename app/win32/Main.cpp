// Program entry of se2arc.exe: the common controls, the main window Form1 and
// a dialog-style message loop (Tab, Enter, Esc and Alt+letter work as in a
// dialog). The program ends when the window closes.
#include <windows.h>
// After windows.h, whose types it uses.
#include <commctrl.h>

#include "MainWindow.h"
#include "MyFunc.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) try {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  MainWindow Form1(instance, MyFunc::ExecutablePath());
  if (!Form1.Show(showCommand)) return 1;

  MSG msg{};
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (Form1.Handle() && IsDialogMessageW(Form1.Handle(), &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
} catch (...) {
  // Memory that ran out before the window was up: the program ends without
  // having written anything, rather than aborting.
  return 1;
}
