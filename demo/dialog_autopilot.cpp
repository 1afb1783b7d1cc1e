// Runs a host program and works the file dialog it opens, for the demo on a display nobody
// looks at and for the script host test: once the dialog is up it selects the last item with the
// End key (folders come first, so that is a file when the folder holds one) and presses Open.
//
//   dialog_autopilot [--pause READY GO] [--names FILE] -- program arguments...
//
// With --pause it writes the file READY when the dialog is shown and waits for the file GO
// before it acts (the demo takes its screenshot in between). With --names it first reads the
// accessible name of each of the dialog's boxes and its list, as a screen reader does, and writes
// one line per window to FILE: its class, a tab, and the name (or "no object" and the HRESULT).
// Exits with the program's exit code.
#include "win/unique_handle.h"

#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {
struct DialogSearch {
  DWORD processId = 0;
  HWND dialog = nullptr;
};

BOOL CALLBACK FindDialog(HWND window, LPARAM parameter) {
  auto &search = *reinterpret_cast<DialogSearch *>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search.processId && IsWindowVisible(window) &&
      FindWindowExW(window, nullptr, WC_LISTVIEWW, nullptr) != nullptr) {
    search.dialog = window;
    return FALSE;
  }
  return TRUE;
}

std::wstring Quoted(const std::wstring &argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
    return argument;
  }
  std::wstring quoted = L"\"";
  for (const wchar_t c : argument) {
    if (c == L'"') {
      quoted += L'\\';
    }
    quoted += c;
  }
  return quoted + L"\"";
}

bool FileExists(const std::wstring &path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The client objects' names of the dialog's boxes and list, one line per window.
struct NameReading {
  std::wstring lines;
};

BOOL CALLBACK ReadName(HWND window, LPARAM parameter) {
  wchar_t className[64] = {};
  GetClassNameW(window, className, 64);
  const std::wstring kind = className;
  if (kind != L"Edit" && kind != L"ComboBox" && kind != WC_LISTVIEWW)
    return TRUE;
  auto &reading = *reinterpret_cast<NameReading *>(parameter);
  IAccessible *object = nullptr;
  const HRESULT got = AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                 reinterpret_cast<void **>(&object));
  std::wstring name;
  if (SUCCEEDED(got) && object != nullptr) {
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (object->get_accName(self, &text) == S_OK && text != nullptr)
      name.assign(text, SysStringLen(text));
    SysFreeString(text);
    object->Release();
  } else {
    wchar_t code[16] = {};
    swprintf(code, 16, L"%08lX", static_cast<unsigned long>(got));
    name = std::wstring(L"no object ") + code;
  }
  reading.lines += kind + L"\t" + name + L"\n";
  return TRUE;
}

// Writes the names as UTF-8; false when the file cannot be written.
bool WriteNames(HWND dialog, const std::wstring &file) {
  NameReading reading;
  EnumChildWindows(dialog, ReadName, reinterpret_cast<LPARAM>(&reading));
  const int size = WideCharToMultiByte(CP_UTF8, 0, reading.lines.data(), static_cast<int>(reading.lines.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, reading.lines.data(), static_cast<int>(reading.lines.size()), bytes.data(), size,
                      nullptr, nullptr);
  const UniqueFileHandle out(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  DWORD written = 0;
  return out && WriteFile(out.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != FALSE &&
         written == bytes.size();
}

void WorkTheDialog(HWND dialog) {
  const HWND list = FindWindowExW(dialog, nullptr, WC_LISTVIEWW, nullptr);
  PostMessageW(list, WM_KEYDOWN, VK_END, 0);
  PostMessageW(list, WM_KEYUP, VK_END, 0);
  Sleep(300);
  const HWND open = FindWindowExW(dialog, nullptr, L"Button", L"&Open"); // O is its access key
  PostMessageW(open, BM_CLICK, 0, 0);
}
} // namespace

int wmain(int argc, wchar_t **argv) {
  std::wstring readyFile;
  std::wstring goFile;
  std::wstring namesFile;
  int first = 1;
  if (argc > first + 2 && std::wstring(argv[first]) == L"--pause") {
    readyFile = argv[first + 1];
    goFile = argv[first + 2];
    first += 3;
  }
  if (argc > first + 1 && std::wstring(argv[first]) == L"--names") {
    namesFile = argv[first + 1];
    first += 2;
  }
  if (first >= argc || std::wstring(argv[first]) != L"--" || first + 1 >= argc) {
    std::fwprintf(stderr, L"usage: dialog_autopilot [--pause READY GO] [--names FILE] -- program arguments...\n");
    return 2;
  }
  // A screen reader's thread has COM started; the names are read through it.
  if (!namesFile.empty() && FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
    std::fwprintf(stderr, L"dialog_autopilot: CoInitializeEx failed\n");
    return 2;
  }
  std::wstring commandLine;
  for (int i = first + 1; i < argc; ++i) {
    commandLine += (commandLine.empty() ? L"" : L" ") + Quoted(argv[i]);
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    std::fwprintf(stderr, L"dialog_autopilot: cannot start %ls (error %lu)\n", commandLine.c_str(), GetLastError());
    return 2;
  }
  const UniqueKernelHandle processOwner(process.hProcess);
  const UniqueKernelHandle threadOwner(process.hThread);

  bool worked = false;
  while (WaitForSingleObject(process.hProcess, 100) == WAIT_TIMEOUT) {
    DialogSearch search{process.dwProcessId};
    EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&search));
    if (search.dialog == nullptr || worked) {
      continue;
    }
    Sleep(500); // let it paint
    if (!readyFile.empty()) {
      // An empty file, closed at once: the sign for whoever waits.
      {
        const UniqueFileHandle ready(
            CreateFileW(readyFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
      }
      for (int waited = 0; waited < 600 && !FileExists(goFile); ++waited) {
        Sleep(100);
      }
    }
    if (!namesFile.empty() && !WriteNames(search.dialog, namesFile)) {
      std::fwprintf(stderr, L"dialog_autopilot: cannot write %ls (error %lu)\n", namesFile.c_str(), GetLastError());
    }
    WorkTheDialog(search.dialog);
    worked = true;
  }
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  if (!worked) {
    std::fwprintf(stderr, L"dialog_autopilot: the program ended without showing the dialog\n");
  }
  return static_cast<int>(code);
}
