#include "bench/huge_folder_report.h"

#include "demo/console_output.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;
// The targets: ours below both floors (each a bare read keeping the names, then sorted), the
// thread answering throughout, and no more memory than a bare loop keeping the names.
constexpr std::size_t kMiddleEntries = 100'000;
constexpr std::size_t kLargeEntries = 1'000'000;
constexpr double kMostOverFindAtMiddle = 0.8;
constexpr double kMostOverHandleAtMiddle = 1.1;
constexpr double kMostOverHandleAtLarge = 0.95;
constexpr double kMostOverBareLoopAtLarge = 1.0;
constexpr double kLongestStretch = 0.1; // seconds, at any size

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

double MedianOr(const Samples &samples, double otherwise = NAN) {
  return samples.Empty() ? otherwise : samples.Median();
}

void PrintTimeRow(const char *number, const char *what, const Samples &samples, const FolderMeasurement &folder,
                  const char *missing = "not measured") {
  if (samples.Empty()) {
    std::printf("%-2s %-52s %s\n", number, what, missing);
    return;
  }
  const double median = samples.Median();
  std::printf("%-2s %-52s %9.3f %5zu %9.2f %8.2f %8.2f\n", number, what, median, samples.Count(),
              median / static_cast<double>(folder.Entries()) * 1e6, median / MedianOr(folder.floorPlainSorted),
              median / MedianOr(folder.floorHandleSorted));
}

const char *Missing(const std::string &note) { return note.empty() ? "not measured" : note.c_str(); }

void PrintDialogRows(const char *name, const DialogMeasurement &dialog, const FolderMeasurement &folder) {
  const std::string prefix = std::string(name) + ": ";
  PrintTimeRow("", (prefix + "until the list holds every entry").c_str(), dialog.untilFull, folder,
               Missing(dialog.note));
  PrintTimeRow("", (prefix + "until painted and idle").c_str(), dialog.untilIdle, folder, Missing(dialog.note));
  if (!dialog.untilFull.Empty() && !dialog.note.empty())
    std::printf("   (%s)\n", dialog.note.c_str());
}

// A peak of private bytes: megabytes, bytes per entry, and over the bare loop's peak in the same
// situation (bare: a first reading in the process, or a second one).
void PrintPeakRow(const char *what, double bytes, const FolderMeasurement &folder, double bare) {
  if (std::isnan(bytes)) {
    std::printf("   %-52s not measured\n", what);
    return;
  }
  std::printf("   %-52s %8.1f %8.0f %8.2f\n", what, bytes / kMegabyte, bytes / static_cast<double>(folder.Entries()),
              bytes / bare);
}

void PrintPeakRow(const char *what, double bytes, const FolderMeasurement &folder) {
  PrintPeakRow(what, bytes, folder, MedianOr(folder.peakBareLoop));
}

// Ours against the bare loop where each reads alike: the first listing against the loop's first
// reading in a fresh process, the navigation, the folder's second reading in the process, against
// the loop's second. The phase that comes out worse is the one reported.
struct PeakComparison {
  double ours;
  double bare;
  double Ratio() const { return ours / bare; }
};

PeakComparison OurPeak(const FolderMeasurement &m) {
  const PeakComparison first{MedianOr(m.showFolder.first.peakGrowth), MedianOr(m.peakBareLoop)};
  const PeakComparison again{MedianOr(m.showFolder.navigation.peakGrowth), MedianOr(m.peakBareLoopAgain)};
  if (std::isnan(again.Ratio()))
    return first;
  return std::isnan(first.Ratio()) || again.Ratio() > first.Ratio() ? again : first;
}

// Ours: from the call that opens the dialog until it is painted and idle with every entry listed.
double OurTime(const FolderMeasurement &m) { return MedianOr(m.showFolder.first.untilIdle); }

double LongestStretch(const FolderMeasurement &m) {
  return std::max(MedianOr(m.showFolder.first.longestStretch, 0), MedianOr(m.showFolder.navigation.longestStretch, 0));
}

} // namespace

void PrintFolderTable(const FolderMeasurement &m) {
  std::printf("\n== %s files + %s folders = %s entries, %d-bit  (%s)\n", Thousands(m.files).c_str(),
              Thousands(m.folders).c_str(), Thousands(m.Entries()).c_str(), static_cast<int>(sizeof(void *) * 8),
              ToUtf8(m.folder).c_str());
  std::printf("%-2s %-52s %9s %5s %9s %8s %8s\n", "", "medians", "seconds", "runs", "us/entry", "x FNF", "x handle");
  PrintTimeRow("1", "floor: FindNextFileW, names kept, sorted (FNF)", m.floorPlainSorted, m);
  PrintTimeRow("", "floor: handle, 1 MB batches, kept, sorted (handle)", m.floorHandleSorted, m);
  PrintTimeRow("", "  FNF in a process that read the folder before", m.floorPlainSortedWarm, m);
  PrintTimeRow("", "  handle in a process that read the folder before", m.floorHandleSortedWarm, m);
  PrintTimeRow("", "bare FindFirstFileW/FindNextFileW loop, nothing kept", m.floorPlain, m);
  PrintTimeRow("", "bare directory handle read, nothing kept", m.floorHandle, m);
  PrintTimeRow("2", "the dialog's reading: arena, in order (FolderRead)", m.readOrdered, m);
  PrintTimeRow("", "ListFolder \"*.*\" (the entry texts)", m.listFolder, m);
  PrintTimeRow("", "SortEntries (on ListFolder's order)", m.sortEntries, m);
  if (m.listed != m.Entries())
    std::printf("   (ListFolder listed %zu of the %zu entries)\n", m.listed, m.Entries());
  const ShowFolderMeasurement &show = m.showFolder;
  const char *missing = Missing(show.note);
  PrintTimeRow("3", "ours: first listing (InitDir), painted and idle", show.first.untilIdle, m, missing);
  PrintTimeRow("", "ours: navigation (Enter in the path box), idle", show.navigation.untilIdle, m, missing);
  PrintTimeRow("", "ours: again after a filter change, painted", show.relisting, m, missing);
  PrintTimeRow("", "Form_Unload with the list full", show.close, m, missing);
  if (!m.explorer.untilFull.Empty() || !m.oldStyle.untilFull.Empty() || !m.explorer.note.empty()) {
    std::printf("4  system dialog opened on the folder, from the call:\n");
    PrintDialogRows("Explorer style", m.explorer, m);
    PrintDialogRows("old style", m.oldStyle, m);
  }

  std::printf("5  the longest stretch without an answered probe (SendMessageTimeoutW, SMTO_ABORTIFHUNG, from\n"
              "   another thread), median of the runs, and the probes that found the thread hung:\n");
  for (const auto &[what, phase] : {std::pair<const char *, const PhaseMeasurement *>{"first listing", &show.first},
                                    {"navigation", &show.navigation}}) {
    if (phase->longestStretch.Empty())
      std::printf("   %-52s %s\n", what, missing);
    else
      std::printf("   %-52s %8.2f s %6.0f hung\n", what, phase->longestStretch.Median(), MedianOr(phase->hungAnswers));
  }

  std::printf("6  peak private bytes above the process before (medians)    %8s %8s %8s\n", "MB", "B/entry", "x bare");
  PrintPeakRow("bare loop: the names in a vector of strings", MedianOr(m.peakBareLoop), m);
  PrintPeakRow("bare loop again in that process (x bare again)", MedianOr(m.peakBareLoopAgain), m,
               MedianOr(m.peakBareLoopAgain));
  std::printf("   where ours goes:\n");
  PrintPeakRow("  Wine's buffer: the bare FindNextFileW loop alone", MedianOr(m.peakWineBuffer), m);
  PrintPeakRow("  the entry texts and their vector, as allocated", MedianOr(m.entriesPayload), m);
  PrintPeakRow("  ListFolder, entries held", MedianOr(m.peakListing), m);
  PrintPeakRow("  + SortEntries", MedianOr(m.peakSort), m);
  PrintPeakRow("  the dialog's reading: arena, in order", MedianOr(m.peakArena), m);
  PrintPeakRow("  ours: first listing, the window up", MedianOr(show.first.peakGrowth), m);
  PrintPeakRow("  ours: navigation, a second reading (x bare again)", MedianOr(show.navigation.peakGrowth), m,
               MedianOr(m.peakBareLoopAgain));
  PrintPeakRow("  the list's records and the window (first - arena)",
               MedianOr(show.first.peakGrowth) - MedianOr(m.peakArena), m);
  std::printf("   (the entries carry the folder path, %.0f B/entry of UTF-16 texts with a NUL; the names\n"
              "    alone are %.0f B/entry)\n",
              m.entryTextBytes / static_cast<double>(m.Entries()), m.nameTextBytes / static_cast<double>(m.Entries()));
  std::fflush(stdout);
}

namespace {

void PrintTarget(const char *what, double value, const char *unit, double limit) {
  if (std::isnan(value)) {
    std::printf("   %-64s not measured\n", what);
    return;
  }
  std::printf("   %-64s %8.2f %-3s %s\n", what, value, unit, value <= limit ? "met" : "NOT met");
}

} // namespace

void PrintSummary(const std::vector<FolderMeasurement> &measurements) {
  const int bits = static_cast<int>(sizeof(void *) * 8);
  std::printf("\n== summary, %d-bit (medians; ours from the call until painted and idle with every entry;\n"
              "   the floors read the names, keep them and sort them, each in a fresh process as ours;\n"
              "   peak: ours against the bare loop\n"
              "   keeping the names, first listing against its first reading and navigation against its\n"
              "   second in one process, whichever is worse; stretch: the longest without an answered\n"
              "   probe, first listing and navigation; close: Form_Unload with the list full)\n",
              bits);
  std::printf("| entries | bits | ours | FindNextFileW + sort | handle read + sort | ours / find | ours / handle "
              "| peak MB | bare MB | peak / bare | stretch | close |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (const FolderMeasurement &m : measurements) {
    const double ours = OurTime(m);
    const double find = MedianOr(m.floorPlainSorted);
    const double handle = MedianOr(m.floorHandleSorted);
    const PeakComparison peak = OurPeak(m);
    std::printf("| %s | %d | %.3f s | %.3f s | %.3f s | %.2f | %.2f | %.0f | %.0f | %.2f | %.0f ms | %.0f ms |\n",
                Thousands(m.Entries()).c_str(), bits, ours, find, handle, ours / find, ours / handle,
                peak.ours / kMegabyte, peak.bare / kMegabyte, peak.Ratio(), LongestStretch(m) * 1e3,
                MedianOr(m.showFolder.close) * 1e3);
  }
  std::printf("\n== targets\n");
  for (const FolderMeasurement &m : measurements) {
    const std::string size = Thousands(m.Entries()) + " entries: ";
    const double ours = OurTime(m);
    if (m.Entries() >= kMiddleEntries / 2 && m.Entries() < kLargeEntries / 2) {
      PrintTarget((size + "ours / FindNextFileW floor, <= 0.8").c_str(), ours / MedianOr(m.floorPlainSorted), "x",
                  kMostOverFindAtMiddle);
      PrintTarget((size + "ours / handle floor, <= 1.1").c_str(), ours / MedianOr(m.floorHandleSorted), "x",
                  kMostOverHandleAtMiddle);
    }
    if (m.Entries() >= kLargeEntries / 2) {
      PrintTarget((size + "ours / handle floor, <= 0.95").c_str(), ours / MedianOr(m.floorHandleSorted), "x",
                  kMostOverHandleAtLarge);
      PrintTarget((size + "peak memory / bare loop's, <= 1.0").c_str(), OurPeak(m).Ratio(), "x",
                  kMostOverBareLoopAtLarge);
    }
    PrintTarget((size + "longest stretch unanswered, <= 0.1 s").c_str(), LongestStretch(m), "s", kLongestStretch);
  }
  std::fflush(stdout);
}
