// The huge-folder benchmark: on folders of 1,000 to 300,000 files it measures, in one run, the
// bare platform enumeration (the floor), ListFolder, SortEntries, the dialog's ShowFolder, the
// system's own file dialogs opened on the same folder, the close with the list full, and the
// memory per listed entry, and prints a table per folder with medians and ratios.
//   huge_folder_bench [--anchor-budget=SECONDS] FOLDER...
// The folders come from scripts/make-bench-folders.py; scripts/bench.sh runs all of it.
// Every system-dialog and ShowFolder run happens in a fresh process of this program (see
// huge_folder_child.h); "--child KIND FOLDER [ITEMS]" is that process's command line.
#include "bench/huge_folder_anchor.h"
#include "bench/huge_folder_child.h"
#include "bench/huge_folder_memory.h"
#include "bench/huge_folder_report.h"
#include "bench/huge_folder_results.h"
#include "bench/huge_folder_show.h"
#include "bench/huge_folder_timing.h"
#include "control/dialog_settings.h"
#include "demo/console_output.h"
#include "helpers/entry_sort.h"
#include "helpers/folder_listing.h"
#include "helpers/text_helpers.h"
#include "win/unique_handle.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr double kDefaultAnchorBudget = 240; // seconds for one run of a system dialog

// Repetitions by folder size: the big folders take seconds per run and vary less.
int TimingRuns(std::size_t files) { return files <= 20'000 ? 7 : files <= 150'000 ? 5 : 3; }
int ShowFolderRuns(std::size_t files) { return files <= 150'000 ? 5 : 3; }
// The Explorer-style dialog takes about half a minute at 100,000 files under Wine.
int ExplorerRuns(std::size_t files) { return files <= 20'000 ? 3 : files <= 150'000 ? 2 : 1; }
int OldStyleRuns(std::size_t files) { return files <= 20'000 ? 3 : 2; }

bool IsDotName(const wchar_t *name) { return name[0] == L'.'; }

// The floor as the issue puts it: the plain search calls and nothing else.
std::size_t EnumeratePlain(const std::wstring &folder) {
  WIN32_FIND_DATAW record;
  const UniqueFindHandle search(FindFirstFileW((WithBackslash(folder) + L"*.*").c_str(), &record));
  std::size_t count = 0;
  for (bool more = static_cast<bool>(search); more; more = FindNextFileW(search.get(), &record) != FALSE)
    ++count;
  return count;
}

// The calls ListFolder makes, without the entries: no short names, big batches.
std::size_t EnumerateBasic(const std::wstring &folder) {
  WIN32_FIND_DATAW record;
  const UniqueFindHandle search(FindFirstFileExW((WithBackslash(folder) + L"*.*").c_str(), FindExInfoBasic, &record,
                                                 FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
  std::size_t count = 0;
  for (bool more = static_cast<bool>(search); more; more = FindNextFileW(search.get(), &record) != FALSE)
    ++count;
  return count;
}

// Counts what the folder holds and what its texts weigh. This first pass also fills the file
// system's caches, so that every timed pass finds them alike.
void SurveyFolder(FolderMeasurement &measurement) {
  const std::wstring prefix = WithBackslash(measurement.folder);
  WIN32_FIND_DATAW record;
  const UniqueFindHandle search(FindFirstFileW((prefix + L"*.*").c_str(), &record));
  if (!search)
    throw std::runtime_error("cannot list " + ToUtf8(measurement.folder));
  for (bool more = true; more; more = FindNextFileW(search.get(), &record) != FALSE) {
    if (IsDotName(record.cFileName))
      continue;
    const bool isFolder = (record.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    ++(isFolder ? measurement.folders : measurement.files);
    const double name = static_cast<double>(std::wcslen(record.cFileName));
    measurement.nameTextBytes += (name + 1) * sizeof(wchar_t);
    measurement.entryTextBytes +=
        (static_cast<double>(prefix.size()) + name + (isFolder ? 2 : 0) + 1) * sizeof(wchar_t);
  }
}

void MeasureListing(FolderMeasurement &measurement) {
  const std::wstring &folder = measurement.folder;
  const int runs = TimingRuns(measurement.files);
  for (int run = 0; run < runs; ++run) {
    // Taking turns within a run spreads a busy spell of the machine over all of them.
    measurement.floorPlain.Add(TimeOnce([&] { EnumeratePlain(folder); }));
    measurement.floorBasic.Add(TimeOnce([&] { EnumerateBasic(folder); }));
    std::vector<std::wstring> entries;
    measurement.listFolder.Add(TimeOnce([&] { entries = ListFolder(folder, false, L"*.*"); }));
    measurement.listed = entries.size();
    measurement.sortEntries.Add(TimeOnce([&] { SortEntries(entries); }));
  }
}

std::wstring Quoted(const std::wstring &text) { return L"\"" + text + L"\""; }

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
    text.pop_back();
  return text;
}

double ValueOr(const ChildRun &run, const char *name, double otherwise) {
  const auto found = run.values.find(name);
  return found == run.values.end() ? otherwise : found->second;
}

// Runs one child; false, with the reason noted, when it gave no complete result.
bool RunOnce(DialogMeasurement &dialog, const std::wstring &arguments, double budget) {
  const ChildRun run = RunChild(arguments, budget);
  if (!run.finished) {
    char note[200];
    std::snprintf(note, sizeof(note), "stopped after %.0f s (the run's budget) with %.0f of %zu items listed",
                  run.seconds, ValueOr(run, "seen", 0), dialog.expectedItems);
    dialog.note = note;
    return false;
  }
  if (run.exitCode != 0 || run.values.count("close") == 0) {
    dialog.note = "failed (exit code " + std::to_string(run.exitCode) + "): " + Trimmed(run.output);
    return false;
  }
  const std::pair<const char *, Samples *> fields[] = {{"full", &dialog.untilFull},
                                                       {"painted", &dialog.untilPainted},
                                                       {"idle", &dialog.untilIdle},
                                                       {"relisting", &dialog.relisting},
                                                       {"close", &dialog.close},
                                                       {"workingSet", &dialog.memory.workingSet},
                                                       {"privateBytes", &dialog.memory.privateBytes},
                                                       {"heapInUse", &dialog.memory.heapInUse}};
  const double items = ValueOr(run, "items", static_cast<double>(dialog.expectedItems));
  if (items != static_cast<double>(dialog.expectedItems)) {
    dialog.note = "the list held " + std::to_string(static_cast<std::size_t>(items)) + " of " +
                  std::to_string(dialog.expectedItems) + " entries";
    return false;
  }
  for (const auto &[name, samples] : fields) {
    const auto found = run.values.find(name);
    if (found != run.values.end())
      samples->Add(found->second);
  }
  return true;
}

void MeasureDialog(DialogMeasurement &dialog, const wchar_t *kind, const FolderMeasurement &folder,
                   std::size_t expectedItems, int runs, double budget) {
  dialog.expectedItems = expectedItems;
  const std::wstring arguments =
      std::wstring(L"--child ") + kind + L" " + Quoted(folder.folder) + L" " + std::to_wstring(expectedItems);
  for (int run = 0; run < runs; ++run) {
    std::printf("   %ls run %d of %d ...", kind, run + 1, runs);
    std::fflush(stdout);
    const Stopwatch clock;
    const bool complete = RunOnce(dialog, arguments, budget);
    std::printf(" %.1f s%s\n", clock.Seconds(), complete ? "" : " (no result)");
    std::fflush(stdout);
    if (!complete)
      return;
  }
}

// One child process's memory growth: kind "listing" or "floor-memory".
void MeasureChildMemory(const wchar_t *kind, const FolderMeasurement &measurement, MemorySamples &memory) {
  const ChildRun run =
      RunChild(L"--child " + std::wstring(kind) + L" " + Quoted(measurement.folder), kDefaultAnchorBudget);
  if (run.finished && run.exitCode == 0 && run.values.count("heapInUse") != 0) {
    memory.workingSet.Add(run.values.at("workingSet"));
    memory.privateBytes.Add(run.values.at("privateBytes"));
    memory.heapInUse.Add(run.values.at("heapInUse"));
  } else {
    std::printf("   memory of %ls: no result: %s\n", kind, Trimmed(run.output).c_str());
  }
}

FolderMeasurement MeasureFolder(const std::wstring &folder, double anchorBudget) {
  FolderMeasurement measurement;
  measurement.folder = folder;
  SurveyFolder(measurement);
  std::printf("\nMeasuring %s (%zu files, %zu folders) ...\n", ToUtf8(folder).c_str(), measurement.files,
              measurement.folders);
  std::fflush(stdout);
  MeasureListing(measurement);
  MeasureChildMemory(L"listing", measurement, measurement.listingMemory);
  MeasureChildMemory(L"floor-memory", measurement, measurement.floorMemory);
  MeasureDialog(measurement.showFolder, L"show-folder", measurement, measurement.Entries(),
                ShowFolderRuns(measurement.files), anchorBudget);
  MeasureDialog(measurement.explorer, L"explorer", measurement, measurement.Entries(), ExplorerRuns(measurement.files),
                anchorBudget);
  // The old style lists the sub-folders in a box of their own.
  MeasureDialog(measurement.oldStyle, L"old-style", measurement, measurement.files, OldStyleRuns(measurement.files),
                anchorBudget);
  return measurement;
}

// A memory child's result: the entries it listed and the growth they cost.
void ReportGrowth(std::size_t entries, const MemoryGrowth &growth) {
  ReportValue("entries", static_cast<double>(entries));
  ReportValue("workingSet", growth.workingSet);
  ReportValue("privateBytes", growth.privateBytes);
  ReportValue("heapInUse", growth.heapInUse);
}

// In a fresh process: the listing's memory with its entries held.
void ChildListing(const std::wstring &folder) {
  const MemorySample before = SampleMemory();
  std::vector<std::wstring> entries = ListFolder(folder, false, L"*.*");
  SortEntries(entries);
  ReportGrowth(entries.size(), GrowthBetween(before, SampleMemory()));
}

// In a fresh process: what the bare enumeration itself leaves behind once its search is closed.
// Under Wine that is the directory's names, read in one go at the first call and kept by the heap
// after they are freed, so every listing pays it, the system dialogs' too.
void ChildFloorMemory(const std::wstring &folder) {
  const MemorySample before = SampleMemory();
  const std::size_t entries = EnumeratePlain(folder);
  ReportGrowth(entries, GrowthBetween(before, SampleMemory()));
}

void ChildShowFolder(const std::wstring &folder) {
  const ShowFolderTimes times = MeasureShowFolder(folder);
  ReportValue("items", static_cast<double>(times.items));
  ReportValue("full", times.untilFull);
  ReportValue("painted", times.untilPainted);
  ReportValue("idle", times.untilIdle);
  ReportValue("relisting", times.relisting);
  ReportValue("workingSet", times.memory.workingSet);
  ReportValue("privateBytes", times.memory.privateBytes);
  ReportValue("heapInUse", times.memory.heapInUse);
  ReportValue("close", times.close);
}

int RunChildMode(int argc, wchar_t **argv) {
  const std::wstring_view kind = argc > 2 ? argv[2] : L"";
  if (argc == 4 && kind == L"listing")
    ChildListing(argv[3]);
  else if (argc == 4 && kind == L"floor-memory")
    ChildFloorMemory(argv[3]);
  else if (argc >= 4 && kind == L"show-folder")
    ChildShowFolder(argv[3]);
  else if (argc == 5 && (kind == L"explorer" || kind == L"old-style"))
    MeasureSystemDialog(kind == L"explorer" ? SystemDialogStyle::Explorer : SystemDialogStyle::OldStyle, argv[3],
                        static_cast<std::size_t>(std::wcstoull(argv[4], nullptr, 10)));
  else
    throw std::invalid_argument("unknown child command");
  return 0;
}

std::string WineVersion() {
  using GetVersion = const char *(__cdecl *)();
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  const auto wineVersion =
      ntdll != nullptr
          ? reinterpret_cast<GetVersion>(reinterpret_cast<void *>(GetProcAddress(ntdll, "wine_get_version")))
          : nullptr;
  return wineVersion != nullptr ? std::string("Wine ") + wineVersion() : std::string("no Wine");
}

int RunBenchmark(int argc, wchar_t **argv) {
  double anchorBudget = kDefaultAnchorBudget;
  std::vector<std::wstring> folders;
  for (int index = 1; index < argc; ++index) {
    const std::wstring_view argument = argv[index];
    if (argument.starts_with(L"--anchor-budget="))
      anchorBudget = std::wcstod(argv[index] + 16, nullptr);
    else
      folders.emplace_back(argument);
  }
  if (folders.empty() || anchorBudget <= 0) {
    std::fprintf(stderr, "usage: huge_folder_bench [--anchor-budget=SECONDS] FOLDER...\n");
    return 2;
  }
  std::printf("Huge-folder benchmark, %d-bit, %s; system dialogs stopped after %.0f s per run\n",
              static_cast<int>(sizeof(void *) * 8), WineVersion().c_str(), anchorBudget);
  std::vector<FolderMeasurement> measurements;
  for (const std::wstring &folder : folders) {
    measurements.push_back(MeasureFolder(folder, anchorBudget));
    PrintFolderTable(measurements.back());
  }
  PrintSummary(measurements);
  return 0;
}

} // namespace

int wmain(int argc, wchar_t **argv) {
  try {
    if (argc > 1 && std::wstring_view(argv[1]) == L"--child")
      return RunChildMode(argc, argv);
    return RunBenchmark(argc, argv);
  } catch (const std::exception &error) {
    std::fprintf(stderr, "huge_folder_bench: %s\n", error.what());
    return 1;
  }
}
