// The huge-folder benchmark: on folders of 1,000 to 1,000,000 files it measures, in one run, the
// bare platform enumerations (the floors: FindNextFileW, and a directory handle read in batches),
// ListFolder, SortEntries, the dialog's first listing and a navigation with the longest stretch
// without an answered probe, the system's own file dialogs opened on the same folder, the close
// with the list full, and the peak memory per entry against a bare loop, and prints a table per
// folder with medians and ratios.
//   huge_folder_bench [--anchor-budget=SECONDS] [--no-system-dialogs] FOLDER...
// The folders come from scripts/make-bench-folders.py; scripts/bench.sh runs all of it.
// Every system-dialog and ShowFolder run happens in a fresh process of this program (see
// huge_folder_child.h), and so does every run of the floors ours is set against, so that each
// is a process's first reading of the folder; "--child KIND FOLDER [ITEMS]" (or "--child floor
// KIND FOLDER") is that process's command line.
#include "bench/huge_folder_anchor.h"
#include "bench/huge_folder_child.h"
#include "bench/huge_folder_memory.h"
#include "bench/huge_folder_report.h"
#include "bench/huge_folder_results.h"
#include "bench/huge_folder_show.h"
#include "bench/huge_folder_timing.h"
#include "bench/huge_folder_watch.h"
#include "demo/console_output.h"
#include "helpers/text_helpers.h"
#include "listing/folder_read.h"
#include "settings/dialog_settings.h"
#include "tests/support/entry_sort.h"
#include "tests/support/folder_listing.h"
#include "win/unique_handle.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <exception>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr double kDefaultAnchorBudget = 240; // seconds for one run of a system dialog
constexpr int kMemoryRuns = 3;

// Repetitions by folder size. A million files take seconds per run, and still vary by a few
// per cent from run to run (the floors as much as ours): five runs keep the ratios steady.
int TimingRuns(std::size_t files) { return files <= 20'000 ? 7 : 5; }
constexpr int kShowFolderRuns = 5;
// The Explorer-style dialog takes about half a minute at 100,000 files under Wine.
int ExplorerRuns(std::size_t files) { return files <= 20'000 ? 3 : files <= 150'000 ? 2 : 1; }
int OldStyleRuns(std::size_t files) { return files <= 20'000 ? 3 : 2; }

bool IsDotName(const wchar_t *name) { return name[0] == L'.'; }

// The floor as the user's tools know it: the plain search calls and nothing else.
std::size_t EnumeratePlain(const std::wstring &folder, std::vector<std::wstring> *names = nullptr) {
  WIN32_FIND_DATAW record;
  const UniqueFindHandle search(FindFirstFileW((WithBackslash(folder) + L"*.*").c_str(), &record));
  std::size_t count = 0;
  for (bool more = static_cast<bool>(search); more; more = FindNextFileW(search.get(), &record) != FALSE) {
    ++count;
    if (names != nullptr)
      names->emplace_back(record.cFileName);
  }
  return count;
}

// The floor of a directory handle read in batches of a megabyte, as ListFolder reads.
std::size_t EnumerateByHandle(const std::wstring &folder, std::vector<std::wstring> *names = nullptr) {
  constexpr DWORD kBytes = 1 << 20;
  const UniqueFileHandle directory(CreateFileW(WithBackslash(folder).c_str(), FILE_LIST_DIRECTORY | SYNCHRONIZE,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!directory)
    throw std::runtime_error("cannot open " + ToUtf8(folder));
  std::vector<std::uint64_t> buffer(kBytes / sizeof(std::uint64_t));
  std::size_t count = 0;
  for (auto kind = FileFullDirectoryRestartInfo;
       GetFileInformationByHandleEx(directory.get(), kind, buffer.data(), kBytes) != FALSE;
       kind = FileFullDirectoryInfo) {
    const auto *record = reinterpret_cast<const unsigned char *>(buffer.data());
    for (DWORD next = 1; next != 0; record += next) {
      const auto &info = *reinterpret_cast<const FILE_FULL_DIR_INFO *>(record);
      next = info.NextEntryOffset;
      ++count;
      if (names != nullptr)
        names->emplace_back(info.FileName, info.FileNameLength / sizeof(wchar_t));
    }
  }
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

// The floors a bare program that shows the names sorted would reach: the names read and kept,
// then sorted by code unit.
template <class Read> double TimeReadAndSort(const Read &read) {
  return TimeOnce([&] {
    std::vector<std::wstring> names;
    read(&names);
    std::sort(names.begin(), names.end());
  });
}

// One round of the in-process timings: the floors, the design's two functions, and the
// dialog's own reading.
void MeasureListingRound(FolderMeasurement &measurement) {
  const std::wstring &folder = measurement.folder;
  // Taking turns within a round spreads a busy spell of the machine over all of them.
  measurement.floorPlain.Add(TimeOnce([&] { EnumeratePlain(folder); }));
  measurement.floorHandle.Add(TimeOnce([&] { EnumerateByHandle(folder); }));
  measurement.floorPlainSortedWarm.Add(
      TimeReadAndSort([&](std::vector<std::wstring> *names) { EnumeratePlain(folder, names); }));
  measurement.floorHandleSortedWarm.Add(
      TimeReadAndSort([&](std::vector<std::wstring> *names) { EnumerateByHandle(folder, names); }));
  measurement.readOrdered.Add(TimeOnce([&] { FolderRead(folder, false, L"*.*").Take(nullptr); }));
  std::vector<std::wstring> entries;
  measurement.listFolder.Add(TimeOnce([&] { entries = ListFolder(folder, false, L"*.*"); }));
  measurement.listed = entries.size();
  measurement.sortEntries.Add(TimeOnce([&] { SortEntries(entries); }));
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

// Runs one child; its values, or none with the reason noted when it gave no complete result.
std::optional<ChildRun> RunComplete(std::string &note, const std::wstring &arguments, double budget,
                                    std::size_t expectedItems, const char *lastValue) {
  ChildRun run = RunChild(arguments, budget);
  if (!run.finished) {
    char text[200];
    std::snprintf(text, sizeof(text), "stopped after %.0f s (the run's budget) with %.0f of %zu items listed",
                  run.seconds, ValueOr(run, "seen", 0), expectedItems);
    note = text;
    return std::nullopt;
  }
  if (run.exitCode != 0 || run.values.count(lastValue) == 0) {
    note = "failed (exit code " + std::to_string(run.exitCode) + "): " + Trimmed(run.output);
    return std::nullopt;
  }
  const double items = ValueOr(run, "items", static_cast<double>(expectedItems));
  if (items != static_cast<double>(expectedItems)) {
    note = "the list held " + std::to_string(static_cast<std::size_t>(items)) + " of " + std::to_string(expectedItems) +
           " entries";
    return std::nullopt;
  }
  return run;
}

void AddValues(const ChildRun &run, std::initializer_list<std::pair<const char *, Samples *>> fields) {
  for (const auto &[name, samples] : fields) {
    const auto found = run.values.find(name);
    if (found != run.values.end())
      samples->Add(found->second);
  }
}

void MeasureSystemDialogRuns(DialogMeasurement &dialog, const wchar_t *kind, const FolderMeasurement &folder,
                             std::size_t expectedItems, int runs, double budget) {
  dialog.expectedItems = expectedItems;
  const std::wstring arguments =
      std::wstring(L"--child ") + kind + L" " + Quoted(folder.folder) + L" " + std::to_wstring(expectedItems);
  for (int run = 0; run < runs; ++run) {
    std::printf("   %ls run %d of %d ...", kind, run + 1, runs);
    std::fflush(stdout);
    const Stopwatch clock;
    const std::optional<ChildRun> result = RunComplete(dialog.note, arguments, budget, expectedItems, "close");
    std::printf(" %.1f s%s\n", clock.Seconds(), result ? "" : " (no result)");
    std::fflush(stdout);
    if (!result)
      return;
    AddValues(*result, {{"full", &dialog.untilFull},
                        {"painted", &dialog.untilPainted},
                        {"idle", &dialog.untilIdle},
                        {"close", &dialog.close},
                        {"workingSet", &dialog.memory.workingSet},
                        {"privateBytes", &dialog.memory.privateBytes},
                        {"heapInUse", &dialog.memory.heapInUse}});
  }
}

void AddPhase(const ChildRun &run, const std::string &name, PhaseMeasurement &phase) {
  const std::string keys[] = {name + ".idle", name + ".stretch", name + ".hung", name + ".peak"};
  AddValues(run, {{keys[0].c_str(), &phase.untilIdle},
                  {keys[1].c_str(), &phase.longestStretch},
                  {keys[2].c_str(), &phase.hungAnswers},
                  {keys[3].c_str(), &phase.peakGrowth}});
}

// The floors as ours is measured: each in a fresh process, whose first reading of the folder it is.
void MeasureFreshFloors(FolderMeasurement &folder, double budget) {
  for (const auto &[floor, samples] : {std::pair<const wchar_t *, Samples *>{L"find", &folder.floorPlainSorted},
                                       {L"handle", &folder.floorHandleSorted}}) {
    std::string note;
    const std::wstring arguments = std::wstring(L"--child floor ") + floor + L" " + Quoted(folder.folder);
    if (const auto run = RunComplete(note, arguments, budget, 0, "seconds"))
      AddValues(*run, {{"seconds", samples}});
    else
      std::printf("   floor %ls: no result: %s\n", floor, note.c_str());
  }
}

// The dialog's runs, each in a fresh process, in turns with the floors' and rounds of the
// in-process timings.
void MeasureShowFolderRuns(FolderMeasurement &folder, int runs, double budget) {
  ShowFolderMeasurement &show = folder.showFolder;
  show.expectedItems = folder.Entries();
  const std::wstring arguments = L"--child show-folder " + Quoted(folder.folder);
  const int listingRounds = TimingRuns(folder.files);
  bool failed = false;
  for (int run = 0; run < std::max(runs, listingRounds); ++run) {
    if (run < listingRounds) {
      MeasureListingRound(folder);
      MeasureFreshFloors(folder, budget);
    }
    if (run >= runs || failed)
      continue;
    std::printf("   show-folder run %d of %d ...", run + 1, runs);
    std::fflush(stdout);
    const Stopwatch clock;
    const std::optional<ChildRun> result = RunComplete(show.note, arguments, budget, show.expectedItems, "close");
    std::printf(" %.1f s%s\n", clock.Seconds(), result ? "" : " (no result)");
    std::fflush(stdout);
    failed = !result;
    if (failed)
      continue;
    AddPhase(*result, "first", show.first);
    AddPhase(*result, "navigation", show.navigation);
    AddValues(*result, {{"relisting", &show.relisting},
                        {"close", &show.close},
                        {"workingSet", &show.memory.workingSet},
                        {"privateBytes", &show.memory.privateBytes},
                        {"heapInUse", &show.memory.heapInUse}});
  }
}

// The memory children: each a fresh process, so its peak belongs to that work alone.
void MeasureMemory(FolderMeasurement &measurement) {
  const std::wstring folder = Quoted(measurement.folder);
  for (int run = 0; run < kMemoryRuns; ++run) {
    std::string note;
    if (const auto wine = RunComplete(note, L"--child wine-buffer " + folder, kDefaultAnchorBudget, 0, "peak"))
      AddValues(*wine, {{"peak", &measurement.peakWineBuffer}});
    if (const auto bare = RunComplete(note, L"--child bare-loop " + folder, kDefaultAnchorBudget, 0, "peakAgain"))
      AddValues(*bare, {{"peak", &measurement.peakBareLoop}, {"peakAgain", &measurement.peakBareLoopAgain}});
    if (const auto listing = RunComplete(note, L"--child listing " + folder, kDefaultAnchorBudget, 0, "sortPeak"))
      AddValues(*listing, {{"listingPeak", &measurement.peakListing},
                           {"sortPeak", &measurement.peakSort},
                           {"payload", &measurement.entriesPayload}});
    if (const auto arena = RunComplete(note, L"--child arena " + folder, kDefaultAnchorBudget, 0, "peak"))
      AddValues(*arena, {{"peak", &measurement.peakArena}});
    if (!note.empty())
      std::printf("   memory: no result: %s\n", note.c_str());
  }
}

FolderMeasurement MeasureFolder(const std::wstring &folder, double anchorBudget, bool systemDialogs) {
  FolderMeasurement measurement;
  measurement.folder = folder;
  SurveyFolder(measurement);
  std::printf("\nMeasuring %s (%zu files, %zu folders) ...\n", ToUtf8(folder).c_str(), measurement.files,
              measurement.folders);
  std::fflush(stdout);
  MeasureMemory(measurement);
  MeasureShowFolderRuns(measurement, kShowFolderRuns, anchorBudget);
  if (!systemDialogs)
    return measurement;
  MeasureSystemDialogRuns(measurement.explorer, L"explorer", measurement, measurement.Entries(),
                          ExplorerRuns(measurement.files), anchorBudget);
  // The old style lists the sub-folders in a box of their own.
  MeasureSystemDialogRuns(measurement.oldStyle, L"old-style", measurement, measurement.files,
                          OldStyleRuns(measurement.files), anchorBudget);
  return measurement;
}

void ReportPeak(const char *name, const ThreadWatch &watch, std::size_t before) {
  ReportValue(name, static_cast<double>(watch.PeakPrivateBytes()) - static_cast<double>(before));
}

std::size_t PrivateBytesNow() { return SampleMemory().privateBytes; }

// In a fresh process: the bare search alone, nothing kept. Under Wine the peak is the folder's
// names, which it reads in one go at the first call.
void ChildWineBuffer(const std::wstring &folder) {
  const ThreadWatch watch;
  const std::size_t before = PrivateBytesNow();
  ReportValue("entries", static_cast<double>(EnumeratePlain(folder)));
  ReportPeak("peak", watch, before);
}

// In a fresh process: the bare loop keeping every name in a vector of strings, the least a list
// of the names can take; then, those names gone, the same loop again, as a navigation back to the
// folder reads it again, with the peak of each above the process before the first.
void ChildBareLoop(const std::wstring &folder) {
  ThreadWatch watch;
  const std::size_t before = PrivateBytesNow();
  for (const char *peak : {"peak", "peakAgain"}) {
    watch.StartPhase();
    std::vector<std::wstring> names;
    EnumeratePlain(folder, &names);
    ReportValue("entries", static_cast<double>(names.size()));
    ReportPeak(peak, watch, before);
  }
}

// In a fresh process: ListFolder's entries, then the sort, with the entries held.
void ChildListing(const std::wstring &folder) {
  ThreadWatch watch;
  const std::size_t before = PrivateBytesNow();
  std::vector<std::wstring> entries = ListFolder(folder, false, L"*.*");
  ReportPeak("listingPeak", watch, before);
  ReportValue("afterListing", static_cast<double>(PrivateBytesNow()) - static_cast<double>(before));
  double payload = static_cast<double>(entries.capacity() * sizeof(std::wstring));
  for (const std::wstring &entry : entries)
    payload += static_cast<double>((entry.capacity() + 1) * sizeof(wchar_t));
  ReportValue("payload", payload);
  SortEntries(entries);
  ReportPeak("sortPeak", watch, before);
}

// In a fresh process: the dialog's reading into the arena, ordered, with its entries held.
void ChildArena(const std::wstring &folder) {
  const ThreadWatch watch;
  const std::size_t before = PrivateBytesNow();
  const FolderEntries entries = FolderRead(folder, false, L"*.*").Take(nullptr);
  ReportValue("entries", static_cast<double>(entries.entries.size()));
  ReportPeak("peak", watch, before);
}

// In a fresh process, as the dialog's first listing reads: one floor.
void ChildFloor(const std::wstring &folder, std::wstring_view floor) {
  double seconds = 0;
  if (floor == L"find")
    seconds = TimeReadAndSort([&](std::vector<std::wstring> *names) { EnumeratePlain(folder, names); });
  else if (floor == L"handle")
    seconds = TimeReadAndSort([&](std::vector<std::wstring> *names) { EnumerateByHandle(folder, names); });
  else
    throw std::invalid_argument("unknown floor");
  ReportValue("seconds", seconds);
}

void ReportPhase(const char *name, const ListingPhase &phase) {
  const std::string prefix(name);
  ReportValue((prefix + ".idle").c_str(), phase.untilIdle);
  ReportValue((prefix + ".stretch").c_str(), phase.longestStretch);
  ReportValue((prefix + ".hung").c_str(), phase.hungAnswers);
  ReportValue((prefix + ".peak").c_str(), phase.peakGrowth);
}

void ChildShowFolder(const std::wstring &folder) {
  const ShowFolderTimes times = MeasureShowFolder(folder);
  ReportValue("items", static_cast<double>(times.items));
  ReportPhase("first", times.first);
  ReportPhase("navigation", times.navigation);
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
  else if (argc == 4 && kind == L"wine-buffer")
    ChildWineBuffer(argv[3]);
  else if (argc == 4 && kind == L"bare-loop")
    ChildBareLoop(argv[3]);
  else if (argc == 5 && kind == L"floor")
    ChildFloor(argv[4], argv[3]);
  else if (argc == 4 && kind == L"arena")
    ChildArena(argv[3]);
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
  bool systemDialogs = true;
  std::vector<std::wstring> folders;
  for (int index = 1; index < argc; ++index) {
    const std::wstring_view argument = argv[index];
    if (argument.starts_with(L"--anchor-budget="))
      anchorBudget = std::wcstod(argv[index] + 16, nullptr);
    else if (argument == L"--no-system-dialogs")
      systemDialogs = false;
    else
      folders.emplace_back(argument);
  }
  if (folders.empty() || anchorBudget <= 0) {
    std::fprintf(stderr, "usage: huge_folder_bench [--anchor-budget=SECONDS] [--no-system-dialogs] FOLDER...\n");
    return 2;
  }
  std::printf("Huge-folder benchmark, %d-bit, %s; system dialogs stopped after %.0f s per run\n",
              static_cast<int>(sizeof(void *) * 8), WineVersion().c_str(), anchorBudget);
  std::vector<FolderMeasurement> measurements;
  for (const std::wstring &folder : folders) {
    measurements.push_back(MeasureFolder(folder, anchorBudget, systemDialogs));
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
