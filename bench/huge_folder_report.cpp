#include "bench/huge_folder_report.h"

#include "demo/console_output.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;
constexpr std::size_t kTargetFiles = 100'000;
constexpr std::size_t kLargestFiles = 300'000;

std::string Thousands(std::size_t value) {
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (std::size_t index = 0; index < digits.size(); ++index) {
    if (index > 0 && (digits.size() - index) % 3 == 0)
      grouped.push_back(',');
    grouped.push_back(digits[index]);
  }
  return grouped;
}

const char *NotMeasured(const DialogMeasurement &dialog) {
  return dialog.note.empty() ? "not measured" : dialog.note.c_str();
}

void PrintTimeRow(const char *number, const char *what, const Samples &samples, const FolderMeasurement &folder,
                  const char *missing = "not measured") {
  if (samples.Empty()) {
    std::printf("%-2s %-52s %s\n", number, what, missing);
    return;
  }
  const double median = samples.Median();
  std::printf("%-2s %-52s %9.3f %5zu %10.2f %9.2f\n", number, what, median, samples.Count(),
              median / static_cast<double>(folder.Entries()) * 1e6, median / folder.Floor());
}

// A sum of two medians, which has no runs of its own.
void PrintSumRow(const char *what, double seconds, const FolderMeasurement &folder) {
  std::printf("%-2s %-52s %9.3f %5s %10.2f %9.2f\n", "", what, seconds, "-",
              seconds / static_cast<double>(folder.Entries()) * 1e6, seconds / folder.Floor());
}

void PrintDialogRows(const char *name, const DialogMeasurement &dialog, const FolderMeasurement &folder) {
  const std::string prefix = std::string(name) + ": ";
  PrintTimeRow("", (prefix + "until the list holds every entry").c_str(), dialog.untilFull, folder,
               NotMeasured(dialog));
  PrintTimeRow("", (prefix + "until painted").c_str(), dialog.untilPainted, folder, NotMeasured(dialog));
  PrintTimeRow("", (prefix + "until painted and idle").c_str(), dialog.untilIdle, folder, NotMeasured(dialog));
  if (dialog.untilFull.Empty() && !dialog.note.empty())
    return;
  if (!dialog.note.empty())
    std::printf("   (%s)\n", dialog.note.c_str());
}

void PrintMemoryRow(const char *what, const MemorySamples &memory, double textBytes, const FolderMeasurement &folder,
                    const char *missing) {
  if (memory.privateBytes.Empty()) {
    std::printf("   %-38s %s\n", what, missing);
    return;
  }
  const double entries = static_cast<double>(folder.Entries());
  const double workingSet = memory.workingSet.Median();
  const double privateBytes = memory.privateBytes.Median();
  const double heap = memory.heapInUse.Empty() ? 0 : memory.heapInUse.Median();
  std::printf("   %-38s %7.1f %7.1f %7.1f %7.0f %7.0f %7.0f %8.0f %7.0f\n", what, workingSet / kMegabyte,
              privateBytes / kMegabyte, heap / kMegabyte, workingSet / entries, privateBytes / entries, heap / entries,
              (privateBytes - textBytes) / entries, (heap - textBytes) / entries);
}

// The time a way of showing the folder takes, over another's, when both were measured.
void PrintRatio(const char *what, const Samples &numerator, const Samples &denominator, double target = 0,
                bool atLeast = true) {
  if (numerator.Empty() || denominator.Empty()) {
    std::printf("   %-58s not measured yet\n", what);
    return;
  }
  const double ratio = numerator.Median() / denominator.Median();
  std::printf("   %-58s %8.2f", what, ratio);
  if (target > 0)
    std::printf("   (target %s %.1f: %s)", atLeast ? ">=" : "<=", target,
                (atLeast ? ratio >= target : ratio <= target) ? "met" : "NOT met");
  std::printf("\n");
}

Samples Single(double value) {
  Samples samples;
  samples.Add(value);
  return samples;
}

} // namespace

void PrintFolderTable(const FolderMeasurement &m) {
  std::printf("\n== %s files + %s folders = %s entries, %d-bit  (%s)\n", Thousands(m.files).c_str(),
              Thousands(m.folders).c_str(), Thousands(m.Entries()).c_str(), static_cast<int>(sizeof(void *) * 8),
              ToUtf8(m.folder).c_str());
  std::printf("%-2s %-52s %9s %5s %10s %9s\n", "", "medians", "seconds", "runs", "us/entry", "x floor");
  PrintTimeRow("1", "floor: FindFirstFileW/FindNextFileW", m.floorPlain, m);
  PrintTimeRow("", "floor: FindFirstFileExW basic, large fetch", m.floorBasic, m);
  PrintTimeRow("2", "ListFolder \"*.*\"", m.listFolder, m);
  PrintTimeRow("", "SortEntries (on ListFolder's order)", m.sortEntries, m);
  if (m.listed != m.Entries())
    std::printf("   (ListFolder listed %zu of the %zu entries)\n", m.listed, m.Entries());
  PrintSumRow("floor + SortEntries", m.Floor() + m.sortEntries.Median(), m);
  PrintDialogRows("ShowFolder", m.showFolder, m);
  PrintTimeRow("", "ShowFolder again after a filter change, painted", m.showFolder.relisting, m,
               NotMeasured(m.showFolder));
  std::printf("3  system dialog opened on the folder, from the call:\n");
  PrintDialogRows("Explorer style", m.explorer, m);
  PrintDialogRows("old style", m.oldStyle, m);
  std::printf("4  closing with the list full:\n");
  PrintTimeRow("", "Form_Unload (clears the list)", m.showFolder.close, m, NotMeasured(m.showFolder));
  PrintTimeRow("", "Explorer-style system dialog, cancelled", m.explorer.close, m, NotMeasured(m.explorer));
  PrintTimeRow("", "old-style system dialog, cancelled", m.oldStyle.close, m, NotMeasured(m.oldStyle));

  std::printf("5  memory growth with the list full (medians)\n");
  std::printf("   %-38s %23s %23s %16s\n", "", "MB", "bytes per entry", "B/entry beyond");
  std::printf("   %-38s %7s %7s %7s %7s %7s %7s %8s %7s\n", "", "WS", "private", "heap", "WS", "private", "heap",
              "private", "heap");
  PrintMemoryRow("floor: enumeration, after FindClose", m.floorMemory, 0, m, "not measured");
  PrintMemoryRow("ListFolder + SortEntries, entries held", m.listingMemory, m.entryTextBytes, m, "not measured");
  PrintMemoryRow("ShowFolder, list shown", m.showFolder.memory, m.nameTextBytes, m, NotMeasured(m.showFolder));
  PrintMemoryRow("Explorer-style system dialog, idle", m.explorer.memory, m.nameTextBytes, m, NotMeasured(m.explorer));
  PrintMemoryRow("old-style system dialog, idle", m.oldStyle.memory, m.nameTextBytes, m, NotMeasured(m.oldStyle));
  std::printf("   (WS working set; private: the process's private bytes, which keep what a free gave back to the\n"
              "    heap; heap: its live blocks. floor: the bare search alone, in a fresh process; under Wine it\n"
              "    keeps the folder's names read at its first call. beyond: less the texts, %.0f B/entry\n"
              "    of names for the lists, %.0f B/entry of full paths for ListFolder's entries, UTF-16 with a NUL\n"
              "    each)\n",
              m.nameTextBytes / static_cast<double>(m.Entries()), m.entryTextBytes / static_cast<double>(m.Entries()));

  std::printf("   ratios, until painted and idle:\n");
  const bool targetSize = m.files == kTargetFiles;
  PrintRatio("ShowFolder / floor", m.showFolder.untilIdle, Single(m.Floor()));
  PrintRatio("ShowFolder / (floor + SortEntries)", m.showFolder.untilIdle, Single(m.Floor() + m.sortEntries.Median()),
             targetSize ? 1.2 : 0, false);
  PrintRatio("Explorer-style system dialog / ShowFolder", m.explorer.untilIdle, m.showFolder.untilIdle,
             targetSize ? 20 : 0);
  PrintRatio("old-style system dialog / ShowFolder", m.oldStyle.untilIdle, m.showFolder.untilIdle, targetSize ? 5 : 0);
  std::printf("   ratios, until the list holds every entry:\n");
  PrintRatio("Explorer-style system dialog / ShowFolder", m.explorer.untilFull, m.showFolder.untilFull);
  PrintRatio("old-style system dialog / ShowFolder", m.oldStyle.untilFull, m.showFolder.untilFull);
  // Until ShowFolder is measured: how far the system dialogs are from the listing and sort alone,
  // the least any ShowFolder can take.
  if (m.showFolder.untilIdle.Empty()) {
    const Samples listAndSort = Single(m.listFolder.Median() + m.sortEntries.Median());
    std::printf("   ratios to ListFolder + SortEntries, the least ShowFolder can take:\n");
    PrintRatio("Explorer-style system dialog, painted and idle / it", m.explorer.untilIdle, listAndSort);
    PrintRatio("old-style system dialog, painted and idle / it", m.oldStyle.untilIdle, listAndSort);
  }
  std::fflush(stdout);
}

namespace {

void PrintGrowthRow(const char *what, const Samples &small, const Samples &large) {
  if (small.Empty() || large.Empty()) {
    std::printf("   %-44s %9s\n", what, "-");
    return;
  }
  std::printf("   %-44s %9.2f\n", what, large.Median() / small.Median());
}

void PrintGrowth(const FolderMeasurement &small, const FolderMeasurement &large) {
  const double n0 = static_cast<double>(small.Entries());
  const double n1 = static_cast<double>(large.Entries());
  std::printf("\n   %s -> %s entries: time ratio (n: %.2f, n log n: %.2f, n^2: %.1f)\n",
              Thousands(small.Entries()).c_str(), Thousands(large.Entries()).c_str(), n1 / n0,
              n1 * std::log(n1) / (n0 * std::log(n0)), (n1 / n0) * (n1 / n0));
  PrintGrowthRow("floor: FindFirstFileW/FindNextFileW", small.floorPlain, large.floorPlain);
  PrintGrowthRow("ListFolder", small.listFolder, large.listFolder);
  PrintGrowthRow("SortEntries", small.sortEntries, large.sortEntries);
  PrintGrowthRow("ShowFolder until painted and idle", small.showFolder.untilIdle, large.showFolder.untilIdle);
  PrintGrowthRow("Form_Unload", small.showFolder.close, large.showFolder.close);
  PrintGrowthRow("Explorer style until the list is full", small.explorer.untilFull, large.explorer.untilFull);
  PrintGrowthRow("Explorer style until painted and idle", small.explorer.untilIdle, large.explorer.untilIdle);
  PrintGrowthRow("old style until painted and idle", small.oldStyle.untilIdle, large.oldStyle.untilIdle);
}

const FolderMeasurement *WithFiles(const std::vector<FolderMeasurement> &measurements, std::size_t files) {
  for (const FolderMeasurement &measurement : measurements)
    if (measurement.files == files)
      return &measurement;
  return nullptr;
}

void PrintTarget(const char *what, bool measured, double value, const char *unit, double limit, bool atLeast) {
  if (!measured) {
    std::printf("   %-62s not measured yet\n", what);
    return;
  }
  const bool met = atLeast ? value >= limit : value <= limit;
  std::printf("   %-62s %9.2f %-6s %s\n", what, value, unit, met ? "met" : "NOT met");
}

void PrintTargets(const std::vector<FolderMeasurement> &measurements) {
  std::printf("\n== targets\n");
  const FolderMeasurement *target = WithFiles(measurements, kTargetFiles);
  if (target == nullptr) {
    std::printf("   (no folder of %s files was measured)\n", Thousands(kTargetFiles).c_str());
    return;
  }
  const DialogMeasurement &show = target->showFolder;
  const bool shown = !show.untilIdle.Empty();
  const double floorAndSort = target->Floor() + target->sortEntries.Median();
  PrintTarget("100,000 files: ShowFolder idle / (floor + SortEntries), <= 1.2", shown,
              shown ? show.untilIdle.Median() / floorAndSort : 0, "x", 1.2, false);
  const bool explorer = shown && !target->explorer.untilIdle.Empty();
  PrintTarget("100,000 files: Explorer style / ShowFolder, idle, >= 20", explorer,
              explorer ? target->explorer.untilIdle.Median() / show.untilIdle.Median() : 0, "x", 20, true);
  const bool oldStyle = shown && !target->oldStyle.untilIdle.Empty();
  PrintTarget("100,000 files: old style / ShowFolder, idle, >= 5", oldStyle,
              oldStyle ? target->oldStyle.untilIdle.Median() / show.untilIdle.Median() : 0, "x", 5, true);
  PrintTarget("100,000 files: Form_Unload with the list full, < 50 ms", !show.close.Empty(),
              show.close.Empty() ? 0 : show.close.Median() * 1000, "ms", 50, false);
  const double entries = static_cast<double>(target->Entries());
  const bool memory = !show.memory.privateBytes.Empty() && !show.memory.heapInUse.Empty();
  PrintTarget("100,000 files: private bytes beyond the texts, < 150 B/entry", memory,
              memory ? (show.memory.privateBytes.Median() - target->nameTextBytes) / entries : 0, "B", 150, false);
  // Under Wine the search itself keeps its names' memory (the floor's row); what ShowFolder adds is
  // the rest.
  const bool floorMemory = memory && !target->floorMemory.privateBytes.Empty();
  PrintTarget("100,000 files: private bytes beyond texts+floor, < 150 B/entry", floorMemory,
              floorMemory ? (show.memory.privateBytes.Median() - target->nameTextBytes -
                             target->floorMemory.privateBytes.Median()) /
                                entries
                          : 0,
              "B", 150, false);
  PrintTarget("100,000 files: live heap beyond the texts, < 150 B/entry", memory,
              memory ? (show.memory.heapInUse.Median() - target->nameTextBytes) / entries : 0, "B", 150, false);
  const FolderMeasurement *largest = WithFiles(measurements, kLargestFiles);
  if (largest != nullptr && shown && !largest->showFolder.untilIdle.Empty()) {
    const double n0 = static_cast<double>(target->Entries());
    const double n1 = static_cast<double>(largest->Entries());
    const double growth = largest->showFolder.untilIdle.Median() / show.untilIdle.Median();
    const double nLogN = n1 * std::log(n1) / (n0 * std::log(n0));
    // Halfway between n log n and n^2, on a logarithmic scale, tells the two apart.
    const double limit = std::sqrt(nLogN * (n1 / n0) * (n1 / n0));
    std::printf("   %-62s %9.2f %-6s %s (n log n %.2f, n^2 %.1f)\n",
                "100,000 -> 300,000 files: ShowFolder growth, idle", growth, "x", growth <= limit ? "met" : "NOT met",
                nLogN, (n1 / n0) * (n1 / n0));
  } else {
    PrintTarget("100,000 -> 300,000 files: ShowFolder grows like n log n", false, 0, "", 0, false);
  }
}

} // namespace

void PrintSummary(const std::vector<FolderMeasurement> &measurements) {
  std::printf("\n== growth with the folder size\n");
  for (std::size_t index = 1; index < measurements.size(); ++index)
    PrintGrowth(measurements[index - 1], measurements[index]);
  PrintTargets(measurements);
  std::fflush(stdout);
}
