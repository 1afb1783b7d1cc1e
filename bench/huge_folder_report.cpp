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

void PrintMemoryRow(const char *what, const Samples &workingSet, const Samples &privateBytes, double textBytes,
                    const FolderMeasurement &folder, const char *missing) {
  if (privateBytes.Empty()) {
    std::printf("   %-38s %s\n", what, missing);
    return;
  }
  const double entries = static_cast<double>(folder.Entries());
  std::printf("   %-38s %8.1f %8.1f %9.0f %9.0f %10.0f\n", what, workingSet.Median() / kMegabyte,
              privateBytes.Median() / kMegabyte, workingSet.Median() / entries, privateBytes.Median() / entries,
              (privateBytes.Median() - textBytes) / entries);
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
  PrintTimeRow("", "floor + SortEntries", Single(m.Floor() + m.sortEntries.Median()), m);
  PrintTimeRow("", "ShowFolder: until the list holds every item", m.showFolder.untilFull, m, NotMeasured(m.showFolder));
  PrintTimeRow("", "ShowFolder: until painted (UpdateWindow)", m.showFolder.untilPainted, m, NotMeasured(m.showFolder));
  PrintTimeRow("", "ShowFolder again after a filter change", m.showFolder.relisting, m, NotMeasured(m.showFolder));
  std::printf("3  system dialog opened on the folder, from the call:\n");
  PrintDialogRows("Explorer style", m.explorer, m);
  PrintDialogRows("old style", m.oldStyle, m);
  std::printf("4  closing with the list full:\n");
  PrintTimeRow("", "Form_Unload (clears the list)", m.showFolder.close, m, NotMeasured(m.showFolder));
  PrintTimeRow("", "Explorer-style system dialog, cancelled", m.explorer.close, m, NotMeasured(m.explorer));
  PrintTimeRow("", "old-style system dialog, cancelled", m.oldStyle.close, m, NotMeasured(m.oldStyle));

  std::printf("5  memory growth with the list full (medians)  %8s %8s %9s %9s %10s\n", "WS MB", "priv MB", "WS B/ent",
              "priv B/ent", "beyond B/ent");
  PrintMemoryRow("ListFolder + SortEntries, entries held", m.listingWorkingSet, m.listingPrivateBytes, m.entryTextBytes,
                 m, "not measured");
  PrintMemoryRow("ShowFolder, list shown", m.showFolder.workingSet, m.showFolder.privateBytes, m.nameTextBytes, m,
                 NotMeasured(m.showFolder));
  PrintMemoryRow("Explorer-style system dialog, idle", m.explorer.workingSet, m.explorer.privateBytes, m.nameTextBytes,
                 m, NotMeasured(m.explorer));
  PrintMemoryRow("old-style system dialog, idle", m.oldStyle.workingSet, m.oldStyle.privateBytes, m.nameTextBytes, m,
                 NotMeasured(m.oldStyle));
  std::printf("   (beyond = private growth less the texts: %.0f B/entry of names for the lists, %.0f B/entry of full\n"
              "    paths for ListFolder's entries; UTF-16 with a NUL each)\n",
              m.nameTextBytes / static_cast<double>(m.Entries()), m.entryTextBytes / static_cast<double>(m.Entries()));

  std::printf("   ratios:\n");
  PrintRatio("ShowFolder until painted / floor", m.showFolder.untilPainted, Single(m.Floor()));
  PrintRatio("ShowFolder until painted / (floor + SortEntries)", m.showFolder.untilPainted,
             Single(m.Floor() + m.sortEntries.Median()), m.files == kTargetFiles ? 1.2 : 0, false);
  PrintRatio("Explorer style / ShowFolder, until the list is full", m.explorer.untilFull, m.showFolder.untilFull, 20);
  PrintRatio("Explorer style idle / ShowFolder painted", m.explorer.untilIdle, m.showFolder.untilPainted, 20);
  PrintRatio("old style / ShowFolder, until the list is full", m.oldStyle.untilFull, m.showFolder.untilFull, 5);
  PrintRatio("old style idle / ShowFolder painted", m.oldStyle.untilIdle, m.showFolder.untilPainted, 5);
  // Until ShowFolder is measured: how far the system dialogs are from the listing and sort alone,
  // the least any ShowFolder can take.
  const Samples listAndSort = Single(m.listFolder.Median() + m.sortEntries.Median());
  PrintRatio("Explorer style full / (ListFolder + SortEntries)", m.explorer.untilFull, listAndSort);
  PrintRatio("old style full / (ListFolder + SortEntries)", m.oldStyle.untilFull, listAndSort);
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
  PrintGrowthRow("ShowFolder until painted", small.showFolder.untilPainted, large.showFolder.untilPainted);
  PrintGrowthRow("Form_Unload", small.showFolder.close, large.showFolder.close);
  PrintGrowthRow("Explorer style until the list is full", small.explorer.untilFull, large.explorer.untilFull);
  PrintGrowthRow("old style until the list is full", small.oldStyle.untilFull, large.oldStyle.untilFull);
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
  const bool shown = !show.untilPainted.Empty();
  const double floorAndSort = target->Floor() + target->sortEntries.Median();
  PrintTarget("100,000 files: ShowFolder painted / (floor + SortEntries), <= 1.2", shown,
              shown ? show.untilPainted.Median() / floorAndSort : 0, "x", 1.2, false);
  PrintTarget(
      "100,000 files: Explorer style / ShowFolder, >= 20", shown && !target->explorer.untilFull.Empty(),
      shown && !target->explorer.untilFull.Empty() ? target->explorer.untilFull.Median() / show.untilFull.Median() : 0,
      "x", 20, true);
  PrintTarget(
      "100,000 files: old style / ShowFolder, >= 5", shown && !target->oldStyle.untilFull.Empty(),
      shown && !target->oldStyle.untilFull.Empty() ? target->oldStyle.untilFull.Median() / show.untilFull.Median() : 0,
      "x", 5, true);
  PrintTarget("100,000 files: Form_Unload with the list full, < 50 ms", !show.close.Empty(),
              show.close.Empty() ? 0 : show.close.Median() * 1000, "ms", 50, false);
  PrintTarget("100,000 files: memory beyond the texts, < 150 B/entry", !show.privateBytes.Empty(),
              show.privateBytes.Empty()
                  ? 0
                  : (show.privateBytes.Median() - target->nameTextBytes) / static_cast<double>(target->Entries()),
              "B", 150, false);
  const FolderMeasurement *largest = WithFiles(measurements, kLargestFiles);
  if (largest != nullptr && shown && !largest->showFolder.untilPainted.Empty()) {
    const double n0 = static_cast<double>(target->Entries());
    const double n1 = static_cast<double>(largest->Entries());
    const double growth = largest->showFolder.untilPainted.Median() / show.untilPainted.Median();
    const double nLogN = n1 * std::log(n1) / (n0 * std::log(n0));
    // Halfway between n log n and n^2, on a logarithmic scale, tells the two apart.
    const double limit = std::sqrt(nLogN * (n1 / n0) * (n1 / n0));
    std::printf("   %-62s %9.2f %-6s %s (n log n %.2f, n^2 %.1f)\n", "100,000 -> 300,000 files: ShowFolder growth",
                growth, "x", growth <= limit ? "met" : "NOT met", nLogN, (n1 / n0) * (n1 / n0));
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
