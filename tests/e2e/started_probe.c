/* Stands in for a program that the batch file may start: writes its own file
 * name into started.txt beside it and ends, so that the end-to-end run sees
 * which program the batch file chose without running that program. */
#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR command_line, int show) {
  (void)instance;
  (void)previous;
  (void)command_line;
  (void)show;
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(NULL, path, MAX_PATH);
  if (length == 0 || length == MAX_PATH) return 1;
  wchar_t* name = path + length;
  while (name > path && name[-1] != L'\\') --name;

  char name_utf8[MAX_PATH * 3];
  int bytes = WideCharToMultiByte(CP_UTF8, 0, name, -1, name_utf8, sizeof name_utf8, NULL, NULL);
  if (bytes <= 1) return 1;

  wchar_t report[MAX_PATH + 16];
  lstrcpynW(report, path, (int)(name - path) + 1);
  lstrcatW(report, L"started.txt");
  HANDLE file = CreateFileW(report, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  BOOL ok = WriteFile(file, name_utf8, (DWORD)(bytes - 1), &written, NULL);
  CloseHandle(file);
  return ok ? 0 : 1;
}
