// The selection benchmark: on the folders of the huge-folder benchmark, the dialog's window with
// every item selected, through real input (SendInput) as a user selects: Ctrl+A, then Home and
// Shift+End, then Open until the modal show returns, with every item or all but the last one
// selected. Beside it, a bare program does what the Filename box costs at the least: an owner-data
// list with every item selected and the same text set into a one-line edit box. Every run is a
// fresh process, so its peaks and what it keeps belong to it alone. It fails when a run of the
// dialog fails (a crash, a selection or a result not whole), at any size and bitness.
//   selection_bench [--runs=N] FOLDER...
// "--child select|select-all-but-last|bare FOLDER" is one run's command line.
#include "bench/huge_folder_child.h"
#include "bench/huge_folder_memory.h"
#include "bench/huge_folder_timing.h"
#include "bench/huge_folder_watch.h"
#include "bench/window_painted.h"
#include "demo/console_output.h"
#include "dialog/frm_cd.h"
#include "dialog/toolkit/toolkit_module.h"
#include "helpers/text_helpers.h"
#include "settings/dialog_settings.h"
#include "win/hresult.h"
#include "win/unique_handle.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <exception>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr UINT kPollMilliseconds = 10;
constexpr double kRunBudget = 400; // seconds for one child
constexpr double kItemsForOneRun = 200'000;

// ---- input, as the keyboard gives it

void SendKeys(std::initializer_list<std::pair<WORD, bool>> keys) {
  std::vector<INPUT> inputs;
  for (const auto &[key, down] : keys) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    inputs.push_back(input);
  }
  if (SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) != inputs.size())
    throw std::runtime_error("SendInput failed");
}

void PressWith(WORD held, WORD key) { SendKeys({{held, true}, {key, true}, {key, false}, {held, false}}); }

// A message posted since the last tick means the window still has work left.
bool QueueEmpty() { return (HIWORD(GetQueueStatus(QS_ALLINPUT)) & ~QS_TIMER) == 0; }

void PaintNow(HWND form) { RedrawWindow(form, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }

double Growth(std::size_t peak, const MemorySample &before) {
  return static_cast<double>(peak) - static_cast<double>(before.privateBytes);
}

int SelectedCount(HWND list) { return static_cast<int>(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0)); }
int FocusedItem(HWND list) { return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, -1, LVNI_FOCUSED)); }

// ---- the dialog's run

enum class Step { FirstListing, SelectAll, Home, ShiftEnd, Opening };

struct SelectionRun {
  std::shared_ptr<frmCD> form;
  ThreadWatch *watch = nullptr;
  MemorySample before;
  Stopwatch clock;
  Step step = Step::FirstListing;
  bool allButLast = false;
  int items = 0;
  std::map<std::string, double> values;
  std::exception_ptr failure;
};
SelectionRun *g_run = nullptr;

void EndPhase(SelectionRun &run, const std::string &name) {
  run.values[name + ".idle"] = run.clock.Seconds();
  run.values[name + ".stretch"] = run.watch->LongestStretch();
  run.values[name + ".peak"] = Growth(run.watch->PeakPrivateBytes(), run.before);
}

void StartPhase(SelectionRun &run) {
  run.watch->StartPhase();
  run.clock.Restart();
}

void Expect(bool holds, const char *what) {
  if (!holds)
    throw std::runtime_error(what);
}

void CALLBACK WhenIdle(HWND, UINT, UINT_PTR timer, DWORD) {
  SelectionRun &run = *g_run;
  if (!QueueEmpty())
    return;
  try {
    frmCD &form = *run.form;
    const HWND list = form.LV.hWnd();
    switch (run.step) {
    case Step::FirstListing:
      PaintNow(form.hWnd());
      EndPhase(run, "listing");
      run.items = form.LV.ItemCount();
      SetForegroundWindow(form.hWnd());
      SetFocus(list);
      run.step = Step::SelectAll;
      StartPhase(run);
      PressWith(VK_CONTROL, 'A');
      return;
    case Step::SelectAll:
      PaintNow(form.hWnd());
      EndPhase(run, "selectAll");
      Expect(SelectedCount(list) == run.items, "Ctrl+A left items unselected");
      run.values["boxCharacters"] = GetWindowTextLengthW(form.txtFilename.hWnd());
      // Home alone moves nothing while the first item is current.
      SendKeys({{VK_DOWN, true}, {VK_DOWN, false}, {VK_HOME, true}, {VK_HOME, false}});
      run.step = Step::Home;
      return;
    case Step::Home:
      Expect(SelectedCount(list) == 1, "Home did not select the first item alone");
      Expect(SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0) == 0, "Home did not make the first item the anchor");
      run.step = Step::ShiftEnd;
      StartPhase(run);
      PressWith(VK_SHIFT, VK_END);
      return;
    case Step::ShiftEnd:
      PaintNow(form.hWnd());
      EndPhase(run, "shiftEnd");
      Expect(SelectedCount(list) == run.items, "Shift+End left items unselected");
      Expect(FocusedItem(list) == run.items - 1, "Shift+End did not make the last item current");
      if (run.allButLast)
        PressWith(VK_CONTROL, VK_SPACE); // the current item, the last, leaves the selection
      run.step = Step::Opening;
      KillTimer(nullptr, timer);
      // The Open press comes once the space is handled; the clock runs until the show returns.
      PostMessageW(form.hWnd(), WM_NULL, 0, 0);
      SetTimer(nullptr, 0, kPollMilliseconds, WhenIdle);
      return;
    case Step::Opening:
      KillTimer(nullptr, timer);
      Expect(SelectedCount(list) == run.items - (run.allButLast ? 1 : 0), "the selection before Open");
      // What Open starts with: the toolkit's answer to which items are selected.
      run.values["selectedItems"] = TimeOnce([&] { form.LV.SelectedItems(); });
      StartPhase(run);
      SendKeys({{VK_MENU, true}, {'O', true}, {'O', false}, {VK_MENU, false}});
      return;
    }
  } catch (...) {
    KillTimer(nullptr, timer);
    run.failure = std::current_exception();
    run.form->UnloadWindow();
  }
}

void ChildSelect(const std::wstring &folder, bool allButLast) {
  auto store = std::make_shared<DialogSettings>();
  store->InitDir = folder;
  ThreadWatch watch;
  SelectionRun run;
  run.watch = &watch;
  run.allButLast = allButLast;
  g_run = &run;
  run.before = SampleMemory();
  run.form = std::make_shared<frmCD>(store);
  store->DialogForm = run.form;
  CheckWin32(SetTimer(nullptr, 0, kPollMilliseconds, WhenIdle) != 0, "SetTimer");
  StartPhase(run);
  run.form->ShowModal();
  if (run.failure)
    std::rethrow_exception(run.failure);
  Expect(run.step == Step::Opening, "the dialog closed before the measurement ended");
  EndPhase(run, "open");
  const auto paths = static_cast<int>(std::count(store->FileNames.begin(), store->FileNames.end(), L'\0')) +
                     (store->FileNames.empty() ? 0 : 1);
  Expect(paths == run.items - (allButLast ? 1 : 0), "Open returned another number of paths");
  Expect(store->FileCount() == paths, "FileCount is not the number of paths");
  run.values["pathCharacters"] = static_cast<double>(store->FileNames.size());
  run.form.reset();
  store.reset();
  g_run = nullptr;
  // What the process keeps once the dialog and its results are gone.
  run.values["retained"] =
      static_cast<double>(SampleMemory().privateBytes) - static_cast<double>(run.before.privateBytes);
  run.values["items"] = run.items;
  for (const auto &[name, value] : run.values)
    ReportValue(name.c_str(), value);
}

// ---- the bare program: an owner-data list, every item selected, the text in a one-line box

struct BareWindow {
  std::vector<std::wstring> names;
  std::wstring prefix;
  HWND list = nullptr;
  HWND box = nullptr;
};
BareWindow *g_bare = nullptr;

LRESULT CALLBACK BareProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY && g_bare != nullptr) {
    auto &header = *reinterpret_cast<NMHDR *>(lParam);
    if (header.code == LVN_GETDISPINFOW) {
      LVITEMW &item = reinterpret_cast<NMLVDISPINFOW &>(header).item;
      if ((item.mask & LVIF_TEXT) && item.iItem >= 0 && item.iItem < static_cast<int>(g_bare->names.size()))
        lstrcpynW(item.pszText, g_bare->names[static_cast<std::size_t>(item.iItem)].c_str(), item.cchTextMax);
    }
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

std::vector<std::wstring> SortedNames(const std::wstring &folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW record;
  const UniqueFindHandle search(FindFirstFileW((WithBackslash(folder) + L"*.*").c_str(), &record));
  for (bool more = static_cast<bool>(search); more; more = FindNextFileW(search.get(), &record) != FALSE)
    if (record.cFileName[0] != L'.')
      names.emplace_back(record.cFileName);
  std::sort(names.begin(), names.end());
  return names;
}

void ChildBare(const std::wstring &folder) {
  BareWindow bare;
  bare.names = SortedNames(folder);
  bare.prefix = WithBackslash(folder);
  g_bare = &bare;
  // The same controls as the dialog's: the common controls 6, under the toolkit's manifest.
  const ToolkitControlsScope controls;
  CheckWin32(PrepareCommonControls(), "PrepareCommonControls");
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = BareProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  // The form's class name, so that the watch probes this window as it probes the dialog's.
  windowClass.lpszClassName = L"Vostrel.NormDialog.Form";
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  CheckWin32(RegisterClassW(&windowClass) != 0, "RegisterClassW");
  ThreadWatch watch;
  const MemorySample before = SampleMemory();
  const HWND form = CreateWindowExW(0, windowClass.lpszClassName, L"bare", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 520,
                                    420, nullptr, nullptr, windowClass.hInstance, nullptr);
  bare.list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                              WS_CHILD | WS_VISIBLE | LVS_OWNERDATA | LVS_LIST | LVS_SHOWSELALWAYS, 8, 8, 480, 300,
                              form, nullptr, windowClass.hInstance, nullptr);
  bare.box = CreateWindowExW(WS_EX_CLIENTEDGE, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL, 8, 320,
                             480, 24, form, nullptr, windowClass.hInstance, nullptr);
  CheckWin32(form != nullptr && bare.list != nullptr && bare.box != nullptr, "CreateWindowExW");
  // The dialog's font: the edit control's layout of a line costs by its font.
  const auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
  SendMessageW(bare.list, WM_SETFONT, font, FALSE);
  SendMessageW(bare.box, WM_SETFONT, font, FALSE);
  SendMessageW(bare.box, EM_SETLIMITTEXT, 0, 0);
  SendMessageW(bare.list, LVM_SETITEMCOUNT, bare.names.size(), 0);
  UpdateWindow(form);
  PaintNow(form);
  watch.StartPhase();
  const Stopwatch clock;
  SendMessageW(bare.list, WM_SETREDRAW, FALSE, 0);
  LVITEMW state{};
  state.stateMask = state.state = LVIS_SELECTED;
  SendMessageW(bare.list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
  SendMessageW(bare.list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(bare.list, nullptr, TRUE);
  std::size_t length = 0;
  for (const std::wstring &name : bare.names)
    length += bare.prefix.size() + name.size() + 1;
  std::wstring text;
  text.reserve(length);
  for (const std::wstring &name : bare.names) {
    if (!text.empty())
      text += L' ';
    text.append(bare.prefix).append(name);
  }
  SetWindowTextW(bare.box, text.c_str());
  PaintNow(form);
  ReportValue("selectAll.idle", clock.Seconds());
  ReportValue("selectAll.stretch", watch.LongestStretch());
  ReportValue("selectAll.peak", Growth(watch.PeakPrivateBytes(), before));
  ReportValue("boxCharacters", GetWindowTextLengthW(bare.box));
  ReportValue("items", static_cast<double>(bare.names.size()));
  DestroyWindow(form);
  g_bare = nullptr;
}

// ---- the parent: runs, medians, the table

struct Row {
  const char *title = nullptr;
  const char *kind = nullptr;  // the child
  const char *value = nullptr; // its value
  bool bytes = false;
};

const Row kRows[] = {
    {"first listing, until idle (s)", "select", "listing.idle"},
    {"Ctrl+A, until idle (s)", "select", "selectAll.idle"},
    {"  longest without an answer (s)", "select", "selectAll.stretch"},
    {"  bare list + edit box (s)", "bare", "selectAll.idle"},
    {"  bare: longest without an answer (s)", "bare", "selectAll.stretch"},
    {"Home, Shift+End, until idle (s)", "select", "shiftEnd.idle"},
    {"  longest without an answer (s)", "select", "shiftEnd.stretch"},
    {"Open, all selected, until returned (s)", "select", "open.idle"},
    {"Open, all but last, until returned (s)", "select-all-but-last", "open.idle"},
    {"  of which the selected items (s)", "select-all-but-last", "selectedItems"},
    {"peak: first listing (MB)", "select", "listing.peak", true},
    {"peak: Ctrl+A (MB)", "select", "selectAll.peak", true},
    {"peak: bare list + edit box (MB)", "bare", "selectAll.peak", true},
    {"peak: Open, all selected (MB)", "select", "open.peak", true},
    {"kept after the dialog closed (MB)", "select", "retained", true},
    {"characters in the Filename box", "select", "boxCharacters"},
    {"characters in the bare box", "bare", "boxCharacters"},
    {"characters of the paths returned", "select", "pathCharacters"},
};

// One folder's runs and its table; false when a run of the dialog failed (a crash among them).
bool MeasureFolder(const std::wstring &folder, int runs, bool runsGiven) {
  std::map<std::string, std::map<std::string, Samples>> samples; // by child, by value
  std::map<std::string, std::string> failures;
  auto median = [&](const char *kind, const char *value) {
    const auto &values = samples[kind];
    const auto found = values.find(value);
    return found == values.end() || found->second.Empty() ? 0.0 : found->second.Median();
  };
  for (int run = 0; run < runs; ++run) {
    // A million items take minutes per run: one run of each, unless more were asked for.
    if (run == 1 && !runsGiven && median("select", "items") > kItemsForOneRun)
      break;
    for (const char *kind : {"select", "bare", "select-all-but-last"}) {
      std::printf("   %s run %d of %d ...", kind, run + 1, runs);
      std::fflush(stdout);
      const ChildRun child =
          RunChild(L"--child " + std::wstring(kind, kind + std::strlen(kind)) + L" \"" + folder + L"\"", kRunBudget);
      std::printf(" %.1f s\n", child.seconds);
      if (!child.finished || child.exitCode != 0 || child.values.count("items") == 0) {
        char note[160];
        std::snprintf(note, sizeof(note), "%s (exit code 0x%lx)", child.finished ? "failed" : "stopped",
                      child.exitCode);
        failures[kind] = note + (": " + child.output.substr(0, 300));
        continue;
      }
      for (const auto &[name, value] : child.values)
        samples[kind][name].Add(value);
    }
  }
  std::printf("\n%s\n", ToUtf8(folder).c_str());
  std::printf("| %-42s | %14s |\n|---|---|\n", "step, medians", "value");
  for (const Row &row : kRows) {
    const auto &values = samples[row.kind];
    const auto found = values.find(row.value);
    if (found == values.end() || found->second.Empty()) {
      std::printf("| %-42s | %14s |\n", row.title, "no result");
      continue;
    }
    const double value = found->second.Median();
    if (row.bytes)
      std::printf("| %-42s | %14.1f |\n", row.title, value / (1024.0 * 1024.0));
    else if (std::string_view(row.title).starts_with("char"))
      std::printf("| %-42s | %14.0f |\n", row.title, value);
    else
      std::printf("| %-42s | %14.3f |\n", row.title, value);
  }
  const double listing = median("select", "listing.idle");
  const double selectAll = median("select", "selectAll.idle");
  const double bare = median("bare", "selectAll.idle");
  if (listing > 0 && selectAll > 0) {
    if (bare > 0)
      std::printf("| %-42s | %14.2f |\n", "ratio: Ctrl+A / bare", selectAll / bare);
    else
      std::printf("| %-42s | %14s |\n", "ratio: Ctrl+A / bare", "no result");
    std::printf("| %-42s | %14.2f |\n", "ratio: Shift+End / Ctrl+A", median("select", "shiftEnd.idle") / selectAll);
    std::printf("| %-42s | %14.2f |\n", "ratio: Open (all) / first listing", median("select", "open.idle") / listing);
    std::printf("| %-42s | %14.2f |\n", "ratio: Open (all but last) / listing",
                median("select-all-but-last", "open.idle") / listing);
  }
  for (const auto &[kind, note] : failures)
    std::printf("%s: %s\n", kind.c_str(), note.c_str());
  std::fflush(stdout);
  // The bare program may fail where the dialog must not: a 32-bit one crashes at a million paths.
  return failures.count("select") == 0 && failures.count("select-all-but-last") == 0;
}

int RunBenchmark(int argc, wchar_t **argv) {
  int runs = 3;
  bool runsGiven = false;
  std::vector<std::wstring> folders;
  for (int index = 1; index < argc; ++index) {
    const std::wstring_view argument = argv[index];
    if (argument.starts_with(L"--runs=")) {
      runs = std::max(1, static_cast<int>(std::wcstol(argv[index] + 7, nullptr, 10)));
      runsGiven = true;
    } else
      folders.emplace_back(argument);
  }
  if (folders.empty()) {
    std::fprintf(stderr, "usage: selection_bench [--runs=N] FOLDER...\n");
    return 2;
  }
  std::printf("Selection benchmark, %d-bit, %d runs per step (one above %.0f items unless --runs)\n",
              static_cast<int>(sizeof(void *) * 8), runs, kItemsForOneRun);
  bool whole = true;
  for (const std::wstring &folder : folders)
    whole = MeasureFolder(folder, runs, runsGiven) && whole;
  return whole ? 0 : 1;
}

int RunChildMode(int argc, wchar_t **argv) {
  const std::wstring_view kind = argc > 2 ? argv[2] : L"";
  if (argc == 4 && kind == L"select")
    ChildSelect(argv[3], false);
  else if (argc == 4 && kind == L"select-all-but-last")
    ChildSelect(argv[3], true);
  else if (argc == 4 && kind == L"bare")
    ChildBare(argv[3]);
  else
    throw std::invalid_argument("unknown child command");
  return 0;
}

} // namespace

int wmain(int argc, wchar_t **argv) {
  try {
    if (argc > 1 && std::wstring_view(argv[1]) == L"--child")
      return RunChildMode(argc, argv);
    return RunBenchmark(argc, argv);
  } catch (const std::exception &error) {
    std::fprintf(stderr, "selection_bench: %s\n", error.what());
    return 1;
  }
}
