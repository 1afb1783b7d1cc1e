// The dialog's opening on a folder of 200 entries against a bare program: from the call until
// the window is visible, painted and answering, with every entry in its list. The bare program
// reads the same folder, sorts the names, and makes a window with the same controls and an
// owner-data list of those names, in plain Win32. Each run is a fresh process of this program,
// ours and the bare one taking turns, and the medians are compared.
//   open_bench [--runs=N] [FOLDER]   (default: a scratch folder of 40 folders and 160 files)
// "--child ours|bare FOLDER COUNT" is a child's command line.
#include "bench/huge_folder_child.h"
#include "bench/huge_folder_timing.h"
#include "bench/window_painted.h"
#include "demo/console_output.h"
#include "dialog/dialog_resource_ids.h"
#include "dialog/frm_cd.h"
#include "settings/dialog_settings.h"
#include "tests/support/temp_folder.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr int kDefaultRuns = 11;
constexpr DWORD kProbeTimeoutMilliseconds = 1000;

// When the steps of an opening happened, in seconds from its start, as this thread's hooks and
// another thread's probe saw them.
struct OpenTimes {
  double windowMade = 0; // the top-level window's creation begins
  double shown = 0;      // it is about to show
  double ready = 0;      // visible, painted, answering, every entry in the list
};

Stopwatch g_clock;
OpenTimes g_times;
DWORD g_thread = 0;

LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && g_times.windowMade == 0 &&
      reinterpret_cast<const CBT_CREATEWNDW *>(lParam)->lpcs->hwndParent == nullptr)
    g_times.windowMade = g_clock.Seconds();
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK ShowHook(int code, WPARAM wParam, LPARAM lParam) {
  const auto &message = *reinterpret_cast<const CWPSTRUCT *>(lParam);
  if (code == HC_ACTION && g_times.shown == 0 && message.message == WM_SHOWWINDOW && message.wParam != FALSE &&
      GetParent(message.hwnd) == nullptr)
    g_times.shown = g_clock.Seconds();
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

struct FoundForm {
  HWND form = nullptr;
  HWND list = nullptr;
};

BOOL CALLBACK FindVisibleForm(HWND window, LPARAM found) {
  if (!IsWindowVisible(window))
    return TRUE;
  const HWND list = FindWindowExW(window, nullptr, WC_LISTVIEWW, nullptr);
  if (list == nullptr)
    return TRUE;
  *reinterpret_cast<FoundForm *>(found) = {window, list};
  return FALSE;
}

// From another thread: waits until the window is visible, has nothing left to paint, answers a
// message sent to it and holds every entry; notes the time and closes it.
class ReadyProbe {
public:
  explicit ReadyProbe(std::size_t entries) : entries_(entries), thread_([this] { Run(); }) {}
  ~ReadyProbe() {
    stop_ = true;
    thread_.join();
  }
  ReadyProbe(const ReadyProbe &) = delete;
  ReadyProbe &operator=(const ReadyProbe &) = delete;

private:
  void Run() {
    while (!stop_) {
      FoundForm found;
      EnumThreadWindows(g_thread, FindVisibleForm, reinterpret_cast<LPARAM>(&found));
      DWORD_PTR count = 0;
      if (found.form != nullptr && NothingToPaint(found.form) &&
          SendMessageTimeoutW(found.list, LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, kProbeTimeoutMilliseconds,
                              &count) != 0 &&
          count == entries_ && NothingToPaint(found.form)) {
        g_times.ready = g_clock.Seconds();
        PostMessageW(found.form, WM_CLOSE, 0, 0);
        return;
      }
      Sleep(1);
    }
  }

  const std::size_t entries_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class Hooks {
public:
  Hooks()
      : creation_(SetWindowsHookExW(WH_CBT, CreationHook, nullptr, GetCurrentThreadId())),
        show_(SetWindowsHookExW(WH_CALLWNDPROC, ShowHook, nullptr, GetCurrentThreadId())) {
    if (creation_ == nullptr || show_ == nullptr)
      throw std::runtime_error("SetWindowsHookExW failed");
  }
  ~Hooks() {
    UnhookWindowsHookEx(creation_);
    UnhookWindowsHookEx(show_);
  }
  Hooks(const Hooks &) = delete;
  Hooks &operator=(const Hooks &) = delete;

private:
  HHOOK creation_;
  HHOOK show_;
};

void ReportTimes() {
  if (g_times.ready == 0)
    throw std::runtime_error("the window never became ready");
  ReportValue("made", g_times.windowMade);
  ReportValue("shown", g_times.shown);
  ReportValue("ready", g_times.ready);
}

// Ours: what ShowOpen does, the store filled as a host leaves it.
void ChildOurs(const std::wstring &folder, std::size_t entries) {
  g_thread = GetCurrentThreadId();
  const Hooks hooks;
  const ReadyProbe probe(entries);
  g_clock.Restart();
  const auto store = std::make_shared<DialogSettings>();
  store->InitDir = folder;
  const auto form = std::make_shared<frmCD>(store);
  store->DialogForm = form;
  form->ShowModal();
  ReportTimes();
}

// The bare program: the same folder, names sorted folders first, the same controls in the same
// places (in pixels at 96 DPI), one owner-data list.
struct BareWindow {
  std::vector<std::wstring> names;
  std::size_t folders = 0;
  HWND list = nullptr;
};

BareWindow *g_bare = nullptr;

LRESULT CALLBACK BareProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_NOTIFY: {
    auto &display = *reinterpret_cast<NMLVDISPINFOW *>(lParam);
    if (display.hdr.code == LVN_GETDISPINFOW && g_bare != nullptr) {
      const auto position = static_cast<std::size_t>(display.item.iItem);
      if (position < g_bare->names.size()) {
        if (display.item.mask & LVIF_TEXT)
          lstrcpynW(display.item.pszText, g_bare->names[position].c_str(), display.item.cchTextMax);
        if (display.item.mask & LVIF_IMAGE)
          display.item.iImage = position < g_bare->folders ? 0 : 1;
      }
    }
    return 0;
  }
  case WM_CLOSE:
    DestroyWindow(window);
    return 0;
  case WM_DESTROY:
    PostQuitMessage(0);
    return 0;
  default:
    return DefWindowProcW(window, message, wParam, lParam);
  }
}

HWND Child(HWND parent, const wchar_t *className, const wchar_t *text, DWORD style, int x, int y, int width, int height,
           DWORD extended = 0) {
  const HWND window = CreateWindowExW(extended, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                                      parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  return window;
}

HBITMAP Bitmap(int id) {
  return static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0));
}

void ChildBare(const std::wstring &folder, std::size_t entries) {
  g_thread = GetCurrentThreadId();
  const Hooks hooks;
  const ReadyProbe probe(entries);
  g_clock.Restart();
  BareWindow bare;
  g_bare = &bare;
  std::vector<std::wstring> folders;
  std::vector<std::wstring> files;
  WIN32_FIND_DATAW record;
  const HANDLE search = FindFirstFileW((folder + L"\\*.*").c_str(), &record);
  for (bool more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &record) != FALSE) {
    if (record.cFileName[0] != L'.')
      ((record.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? folders : files).emplace_back(record.cFileName);
  }
  if (search != INVALID_HANDLE_VALUE)
    FindClose(search);
  std::sort(folders.begin(), folders.end());
  std::sort(files.begin(), files.end());
  bare.folders = folders.size();
  bare.names = std::move(folders);
  bare.names.insert(bare.names.end(), files.begin(), files.end());

  INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&classes);
  const HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 6, 0);
  for (const int id : {IDB_FOLDER, IDB_DOCUMENT, IDB_LIST_UP, IDB_LIST_PRESSED, IDB_REPORT_UP, IDB_REPORT_PRESSED}) {
    const HBITMAP picture = Bitmap(id);
    ImageList_AddMasked(images, picture, RGB(192, 192, 192));
    DeleteObject(picture);
  }
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = BareProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"BareOpenWindow";
  RegisterClassExW(&windowClass);
  RECT outer{0, 0, 415, 244};
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  AdjustWindowRectEx(&outer, style, FALSE, WS_EX_DLGMODALFRAME);
  const HWND window = CreateWindowExW(WS_EX_DLGMODALFRAME, windowClass.lpszClassName, L"Form1", style, CW_USEDEFAULT,
                                      CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top, nullptr,
                                      nullptr, windowClass.hInstance, nullptr);
  bare.list =
      Child(window, WC_LISTVIEWW, L"", LVS_OWNERDATA | LVS_LIST | LVS_SHAREIMAGELISTS | LVS_SHOWSELALWAYS | WS_TABSTOP,
            8, 32, 401, 153, WS_EX_CLIENTEDGE);
  SendMessageW(bare.list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
  SendMessageW(bare.list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
  const HBITMAP pictures[] = {Bitmap(IDB_UP_ONE_LEVEL), Bitmap(IDB_LIST_UP), Bitmap(IDB_REPORT_UP)};
  const int buttonLeft[] = {336, 360, 384};
  for (int i = 0; i < 3; ++i) {
    const HWND button =
        Child(window, WC_BUTTONW, L"", BS_PUSHBUTTON | BS_BITMAP | WS_TABSTOP, buttonLeft[i], 8, 20, 20);
    SendMessageW(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(pictures[i]));
  }
  const HWND path =
      Child(window, WC_COMBOBOXW, L"", CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 56, 8, 273, 200);
  wchar_t roots[256]{};
  GetLogicalDriveStringsW(255, roots);
  for (const wchar_t *root = roots; *root != L'\0'; root += std::wcslen(root) + 1)
    SendMessageW(path, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(root));
  SendMessageW(path, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(folder.c_str()));
  SetWindowTextW(path, folder.c_str());
  Child(window, WC_STATICW, L"Filename:", SS_LEFT, 8, 194, 70, 18);
  Child(window, WC_EDITW, L"", ES_AUTOHSCROLL | WS_TABSTOP, 80, 192, 273, 19, WS_EX_CLIENTEDGE);
  Child(window, WC_STATICW, L"Look in:", SS_LEFT, 8, 8, 46, 22);
  Child(window, WC_STATICW, L"Files of Type:", SS_LEFT, 8, 214, 70, 29);
  Child(window, WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 80, 216, 273, 200);
  Child(window, WC_BUTTONW, L"Cancel", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 360, 192, 49, 19);
  Child(window, WC_BUTTONW, L"Open", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 360, 216, 49, 19);
  SendMessageW(bare.list, LVM_SETITEMCOUNT, bare.names.size(), 0);
  ShowWindow(window, SW_SHOWNORMAL);
  SetForegroundWindow(window);
  SetFocus(bare.list);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (!IsDialogMessageW(window, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  g_bare = nullptr;
  ImageList_Destroy(images);
  for (const HBITMAP picture : pictures)
    DeleteObject(picture);
  ReportTimes();
}

std::size_t CountEntries(const std::wstring &folder) {
  std::size_t count = 0;
  WIN32_FIND_DATAW record;
  const HANDLE search = FindFirstFileW((folder + L"\\*.*").c_str(), &record);
  for (bool more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &record) != FALSE)
    count += record.cFileName[0] != L'.';
  if (search != INVALID_HANDLE_VALUE)
    FindClose(search);
  return count;
}

// A folder as a user's might hold: 40 folders and 160 files of mixed names.
void FillScratchFolder(const TempFolder &folder) {
  const wchar_t *const words[] = {L"Report", L"holiday", L"IMG", L"notes", L"Budget", L"draft", L"scan", L"Track"};
  const wchar_t *const extensions[] = {L".txt", L".doc", L".jpg", L".pdf", L".mp3"};
  for (int i = 0; i < 40; ++i)
    folder.AddFolder(std::wstring(words[i % 8]) + L" " + std::to_wstring(2000 + i));
  for (int i = 0; i < 160; ++i)
    folder.AddFile(std::wstring(words[(i * 3) % 8]) + L"_" + std::to_wstring(i * 37 % 1000) + extensions[i % 5]);
}

struct Sides {
  Samples made;
  Samples shown;
  Samples ready;
};

bool RunOne(const wchar_t *kind, const std::wstring &folder, std::size_t entries, Sides &sides) {
  const ChildRun run =
      RunChild(std::wstring(L"--child ") + kind + L" \"" + folder + L"\" " + std::to_wstring(entries), 60);
  if (!run.finished || run.exitCode != 0 || run.values.count("ready") == 0) {
    std::printf("   %ls: no result (exit code %lu): %s\n", kind, run.exitCode, run.output.c_str());
    return false;
  }
  sides.made.Add(run.values.at("made"));
  sides.shown.Add(run.values.at("shown"));
  sides.ready.Add(run.values.at("ready"));
  return true;
}

void PrintSide(const char *name, const Sides &side) {
  const double made = side.made.Median() * 1e3;
  const double shown = side.shown.Median() * 1e3;
  const double ready = side.ready.Median() * 1e3;
  std::printf("   %-44s %8.1f %10.1f %10.1f %8.1f\n", name, made, shown - made, ready - shown, ready);
}

int RunBenchmark(int argc, wchar_t **argv) {
  int runs = kDefaultRuns;
  std::wstring folderPath;
  for (int index = 1; index < argc; ++index) {
    const std::wstring_view argument = argv[index];
    if (argument.starts_with(L"--runs="))
      runs = std::max(1, static_cast<int>(std::wcstol(argv[index] + 7, nullptr, 10)));
    else
      folderPath = argument;
  }
  std::unique_ptr<TempFolder> scratch;
  if (folderPath.empty()) {
    scratch = std::make_unique<TempFolder>();
    FillScratchFolder(*scratch);
    folderPath = scratch->Path();
  }
  const std::size_t entries = CountEntries(folderPath);
  std::printf("Opening on %zu entries (%s), %d-bit, %d fresh processes each, taking turns\n", entries,
              ToUtf8(folderPath).c_str(), static_cast<int>(sizeof(void *) * 8), runs);
  std::fflush(stdout);
  Sides ours;
  Sides bare;
  for (int run = 0; run < runs; ++run) {
    // Each goes first every other round, so that a busy spell of the machine hits both alike.
    const bool oursFirst = run % 2 == 0;
    if (!RunOne(oursFirst ? L"ours" : L"bare", folderPath, entries, oursFirst ? ours : bare) ||
        !RunOne(oursFirst ? L"bare" : L"ours", folderPath, entries, oursFirst ? bare : ours))
      return 1;
  }
  std::printf("   medians, ms, from the call%28s %10s %10s %8s\n", "window", "to shown", "to ready", "ready");
  PrintSide("ours: the dialog as ShowOpen opens it", ours);
  PrintSide("bare: same controls, owner-data list", bare);
  const double ratio = ours.ready.Median() / bare.ready.Median();
  std::printf("   ours / bare, until ready: %.2f (target at most 1.3: %s)\n", ratio, ratio <= 1.3 ? "met" : "NOT met");
  std::printf("   (window: until the top-level window's creation begins; shown: until it is about to show;\n"
              "    ready: visible, nothing left to paint, answering a message, every entry listed)\n");
  std::fflush(stdout);
  return 0;
}

} // namespace

int wmain(int argc, wchar_t **argv) {
  try {
    if (argc == 5 && std::wstring_view(argv[1]) == L"--child") {
      const std::wstring_view kind = argv[2];
      const auto entries = static_cast<std::size_t>(std::wcstoull(argv[4], nullptr, 10));
      if (kind == L"ours")
        ChildOurs(argv[3], entries);
      else if (kind == L"bare")
        ChildBare(argv[3], entries);
      else
        throw std::invalid_argument("unknown child");
      return 0;
    }
    return RunBenchmark(argc, argv);
  } catch (const std::exception &error) {
    std::fprintf(stderr, "open_bench: %s\n", error.what());
    return 1;
  }
}
