// The conversion tool's window (see MainWindow.h). The layout is in pixels at
// 96 dpi and is not rescaled; the program is not DPI aware, so on a larger
// setting Windows stretches the whole window and every position below holds.
#include "MainWindow.h"

#include <commctrl.h>

#include <string>
#include <utility>

#include "resource.h"

namespace {

// ---------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------

constexpr wchar_t kFormClass[] = L"Se2arcForm";
constexpr wchar_t kPanelClass[] = L"Se2arcPanel";

constexpr int kClientWidth = 447;
constexpr int kClientHeight = 224;
constexpr int kPanel1Height = 183;
constexpr int kPanel2Height = 41;
constexpr int kLabelHeight = 16;
constexpr int kFontHeight = -13;  // character height 13 px, without leading

constexpr COLORREF kMoneyGreen = RGB(192, 220, 192);
constexpr COLORREF kMemoColour = RGB(187, 235, 244);

constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kFormExStyle = WS_EX_APPWINDOW;

constexpr wchar_t kMemoText[] =
    L"◆ブロック図形内のもの\r\n"
    L"　は処理出来ませんので\r\n"
    L"　御注意下さい。\r\n"
    L"　ブロック編集内で行う\r\n"
    L"　場合には、本ソフトを\r\n"
    L"　Jw_cadのインストール・\r\n"
    L"　フォルダに配置して\r\n"
    L"　実行を行う必要がある\r\n"
    L"　場合があります。";

std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

// A multi-line edit asks for every key, so Enter, Esc and Tab would stop at
// the read-only memo. Without that request the dialog keys work there as
// everywhere else: Enter presses OK, Esc Cancel, Tab moves on.
LRESULT CALLBACK MemoProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
  const LRESULT result = DefSubclassProc(hwnd, msg, wp, lp);
  if (msg == WM_GETDLGCODE) return result & ~static_cast<LRESULT>(DLGC_WANTALLKEYS);
  return result;
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------

MainWindow::MainWindow(HINSTANCE instance, std::filesystem::path executable)
    : instance_(instance),
      form_(*this, std::move(executable)),
      formBrush_(CreateSolidBrush(kMoneyGreen)),
      memoBrush_(CreateSolidBrush(kMemoColour)),
      font_(CreateFontW(kFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                        DEFAULT_PITCH | FF_DONTCARE, L"Tahoma")) {
  WNDCLASSEXW form{};
  form.cbSize = sizeof form;
  form.lpfnWndProc = FormProc;
  form.hInstance = instance_;
  form.hIcon = LoadIconW(instance_, MAKEINTRESOURCEW(IDI_APPLICATION_ICON));
  form.hIconSm = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(IDI_APPLICATION_ICON),
                                               IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  form.hbrBackground = formBrush_.get();
  form.lpszClassName = kFormClass;
  RegisterClassExW(&form);

  WNDCLASSEXW panel{};
  panel.cbSize = sizeof panel;
  panel.lpfnWndProc = PanelProc;
  panel.hInstance = instance_;
  panel.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  panel.hbrBackground = formBrush_.get();
  panel.lpszClassName = kPanelClass;
  RegisterClassExW(&panel);
}

MainWindow::~MainWindow() {
  if (hwnd_) DestroyWindow(hwnd_);
  UnregisterClassW(kFormClass, instance_);
  UnregisterClassW(kPanelClass, instance_);
}

bool MainWindow::Show(int showCommand) {
  RECT outer{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&outer, kFormStyle, FALSE, kFormExStyle);
  const std::wstring title = Wide(kApplicationTitle);
  hwnd_ = CreateWindowExW(kFormExStyle, kFormClass, title.c_str(), kFormStyle, 0, 0,
                          outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                          instance_, this);
  if (!hwnd_) return false;
  CreateControls();
  showCommand_ = showCommand;
  form_.FormShow();
  // A transfer file too big to hold closes the window as soon as the user
  // has been told: the message loop then ends at once.
  if (!hwnd_) return true;
  Appear();
  return true;
}

void MainWindow::Appear() {
  if (IsWindowVisible(hwnd_)) return;
  ShowWindow(hwnd_, showCommand_);
  SetFocus(button1_);
  UpdateWindow(hwnd_);
}

HWND MainWindow::CreateChild(HWND parent, const wchar_t* className, const wchar_t* text,
                             DWORD style, DWORD exStyle, int x, int y, int width, int height,
                             int id) {
  HWND child = CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width,
                               height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               instance_, nullptr);
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  return child;
}

int MainWindow::TextWidth(std::wstring_view text) const {
  HDC dc = GetDC(hwnd_);
  HGDIOBJ previous = SelectObject(dc, font_.get());
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, previous);
  ReleaseDC(hwnd_, dc);
  return extent.cx;
}

// Labels are as wide as their text and 16 px high.
HWND MainWindow::CreateLabel(HWND parent, const wchar_t* text, int x, int y) {
  return CreateChild(parent, L"STATIC", text, SS_LEFT | SS_NOPREFIX, 0, x, y, TextWidth(text),
                     kLabelHeight);
}

// Creation order is tab order: Panel1 (nothing in it takes the focus), then
// Panel2 with OK and Cancel. The panels are control parents, so the dialog
// keys reach the buttons inside them.
void MainWindow::CreateControls() {
  HWND panel1 = CreateChild(hwnd_, kPanelClass, L"", 0, WS_EX_CONTROLPARENT, 0, 0, kClientWidth,
                            kPanel1Height);
  CreateLabel(panel1, L"◆円周ソリッドデータを円データに変換します", 8, 8);
  CreateLabel(panel1, L"※任意色は線色２として変換します", 24, 32);
  CreateLabel(panel1, L"※線種は実線として変換します", 24, 56);
  labelA_ = CreateLabel(panel1, L"選択した円周ソリッド数：", 8, 96);
  labelM_ = CreateChild(panel1, L"STATIC", L"LabelM", SS_CENTER | SS_NOPREFIX, 0, 1, 166, 445,
                        kLabelHeight);
  memo_ = CreateChild(panel1, L"EDIT", kMemoText,
                      ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL,
                      WS_EX_CLIENTEDGE, 280, 5, 161, 161);
  SetWindowSubclass(memo_, MemoProc, 0, 0);

  HWND panel2 = CreateChild(hwnd_, kPanelClass, L"", 0, WS_EX_CONTROLPARENT, 0, kPanel1Height,
                            kClientWidth, kPanel2Height);
  button1_ = CreateChild(panel2, L"BUTTON", L"ＯＫ (&Y)", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 4, 4,
                         85, 35, IDOK);
  button2_ = CreateChild(panel2, L"BUTTON", L"キャンセル (&N)", BS_PUSHBUTTON | WS_TABSTOP, 0, 100,
                         4, 130, 35, IDCANCEL);
}

// ---------------------------------------------------------------------------
// TForm1View
// ---------------------------------------------------------------------------

void MainWindow::SetCountCaption(std::u16string_view text) {
  const std::wstring caption = Wide(text);
  SetWindowTextW(labelA_, caption.c_str());
  SetWindowPos(labelA_, nullptr, 0, 0, TextWidth(caption), kLabelHeight,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The conversion run holds the thread, so the label is painted here and now.
void MainWindow::SetStatusCaption(std::u16string_view text) {
  SetWindowTextW(labelM_, Wide(text).c_str());
  RedrawWindow(labelM_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// A message of FormShow (a damaged transfer file) comes before the window
// would appear: the window appears first, placed and filled in, so that the
// box has a visible owner to stand over and opens active in front of it.
void MainWindow::ShowMessage(std::u16string_view text) {
  if (hwnd_) Appear();
  const std::wstring title = Wide(kApplicationTitle);
  MessageBoxW(hwnd_, Wide(text).c_str(), title.c_str(), MB_OK);
}

TWindowPos MainWindow::Position() const {
  RECT rect{};
  GetWindowRect(hwnd_, &rect);
  return TWindowPos{rect.left, rect.top};
}

void MainWindow::SetPosition(TWindowPos pos) {
  SetWindowPos(hwnd_, nullptr, pos.left, pos.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool MainWindow::ShowsAnyPartAt(TWindowPos pos) const {
  RECT rect{};
  GetWindowRect(hwnd_, &rect);
  const RECT placed{pos.left, pos.top, pos.left + (rect.right - rect.left),
                    pos.top + (rect.bottom - rect.top)};
  return MonitorFromRect(&placed, MONITOR_DEFAULTTONULL) != nullptr;
}

void MainWindow::Close() { SendMessageW(hwnd_, WM_CLOSE, 0, 0); }

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

LRESULT CALLBACK MainWindow::FormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  // An exception cannot unwind through the system's frames that called this
  // procedure (in the 32-bit program the process would end). TForm1 catches
  // what the conversion throws; what is left is memory that ran out in a
  // caption or a message box, and then the window closes without writing
  // anything, the transfer file still the host's own.
  try {
    return self->HandleMessage(msg, wp, lp);
  } catch (...) {
    DestroyWindow(hwnd);
    return 0;
  }
}

// A panel is only a coloured area: what its controls report goes on to the
// form, which handles it as if the controls were its own. That includes
// WM_CLOSE, which a multi-line edit sends its parent on Esc: the form then
// closes as on Cancel, instead of the panel destroying itself.
LRESULT CALLBACK MainWindow::PanelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CLOSE:
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
      return SendMessageW(GetParent(hwnd), msg, wp, lp);
    default:
      return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

HBRUSH MainWindow::ControlColour(HDC dc, HWND control) {
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  if (control == memo_) {
    SetBkColor(dc, kMemoColour);
    return memoBrush_.get();
  }
  SetBkColor(dc, kMoneyGreen);
  return formBrush_.get();
}

LRESULT MainWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      // IDOK and IDCANCEL come from the buttons and from the dialog keys
      // (Enter, Esc, Alt+Y, Alt+N) alike.
      if (LOWORD(wp) == IDOK) {
        form_.Button1Click();
        return 0;
      }
      if (LOWORD(wp) == IDCANCEL) {
        form_.Button2Click();
        return 0;
      }
      break;
    case DM_GETDEFID:
      // Enter presses the focused button, and OK whenever no button has the
      // focus.
      return MAKELRESULT(GetFocus() == button2_ ? IDCANCEL : IDOK, DC_HASDEFID);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
      return reinterpret_cast<LRESULT>(
          ControlColour(reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp)));
    case WM_ACTIVATE:
      // Give the focus back to the control that had it, as a dialog does.
      if (LOWORD(wp) == WA_INACTIVE) {
        lastFocus_ = GetFocus();
        return 0;
      }
      SetFocus(lastFocus_ && IsChild(hwnd_, lastFocus_) ? lastFocus_ : button1_);
      return 0;
    case WM_CLOSE:
      // Every way of closing comes here first: OK, Cancel, Esc, Alt+F4, the
      // title bar. The window stays visible while the conversion runs.
      form_.FormClose();
      DestroyWindow(hwnd_);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
}
