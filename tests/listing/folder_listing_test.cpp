#include "listing/folder_read.h"
#include "tests/helpers/printable.h"
#include "tests/support/entry_sort.h"
#include "tests/support/folder_listing.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::wstring>;

Entries Sorted(Entries entries) {
  std::sort(entries.begin(), entries.end());
  return entries;
}

Entries List(const std::wstring &path, bool foldersOnly, const std::wstring &pattern) {
  return ListFolder(path, foldersOnly, pattern);
}

// The folders Music and .git, the files song.mp3, notes.txt and .profile.
class DataFolder : public ::testing::Test {
protected:
  DataFolder() {
    folder.AddFolder(L"Music");
    folder.AddFolder(L".git");
    folder.AddFile(L"song.mp3");
    folder.AddFile(L"notes.txt");
    folder.AddFile(L".profile");
  }
  std::wstring At(const std::wstring &name) const { return folder.Path() + L"\\" + name; }

  TempFolder folder;
};

TEST_F(DataFolder, KeepsFoldersAndMatchingFilesAndSkipsDotNames) {
  struct Case {
    const char *what;
    bool foldersOnly;
    std::wstring pattern;
    Entries expected;
  };
  const Case cases[] = {
      {"pattern *.MP3", false, L"*.MP3", {L"<" + At(L"Music") + L">", At(L"song.mp3")}},
      {"folders only", true, L"*.MP3", {L"<" + At(L"Music") + L">"}},
      {"all files", false, L"*.*", {L"<" + At(L"Music") + L">", At(L"song.mp3"), At(L"notes.txt")}},
      {"no file matches", false, L"*.DOC", {L"<" + At(L"Music") + L">"}},
  };
  for (const Case &c : cases) {
    for (const std::wstring &path : {folder.Path(), folder.Path() + L"\\"}) {
      const Entries entries = List(path, c.foldersOnly, c.pattern);
      EXPECT_EQ(Sorted(entries), Sorted(c.expected)) << c.what;
    }
  }
}

TEST_F(DataFolder, KeepsThePathAsGiven) {
  std::wstring path = folder.Path();
  std::transform(path.begin(), path.end(), path.begin(), [](wchar_t c) { return c >= L'A' && c <= L'Z' ? c + 32 : c; });
  ASSERT_NE(path, folder.Path()); // the temp path holds upper-case letters
  EXPECT_EQ(Sorted(List(path, false, L"*.TXT")), Sorted({L"<" + path + L"\\Music>", path + L"\\notes.txt"}));
}

TEST_F(DataFolder, NothingToListGivesNoEntries) {
  const std::wstring empty = folder.AddFolder(L"Empty");
  for (const std::wstring &path : {empty, At(L"missing"), At(L"song.mp3"), At(L"Music\\nothing\\deeper")}) {
    for (const FolderReading reading : {FolderReading::Batches, FolderReading::SearchOnly})
      EXPECT_EQ(ListFolder(path, false, L"*.*", reading), Entries{}) << Printable(path);
  }
}

TEST(ListFolder, ListsHiddenSystemAndReadOnlyEntries) {
  TempFolder folder;
  const std::wstring hidden = folder.AddFile(L"hidden.txt", FILE_ATTRIBUTE_HIDDEN);
  const std::wstring system = folder.AddFile(L"system.txt", FILE_ATTRIBUTE_SYSTEM);
  const std::wstring readOnly = folder.AddFile(L"readonly.txt", FILE_ATTRIBUTE_READONLY);
  const std::wstring hiddenFolder = folder.AddFolder(L"Secret", FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(Sorted(List(folder.Path(), false, L"*.txt")),
            Sorted({hidden, system, readOnly, L"<" + hiddenFolder + L">"}));
}

TEST(ListFolder, NamesOutsideTheAnsiCodePageComeBackIntact) {
  TempFolder folder;
  const std::wstring greek = folder.AddFolder(L"Ελληνικά");
  const std::wstring japanese = folder.AddFile(L"日本語.txt");
  const std::wstring emoji = folder.AddFile(L"\U0001F600 smile.TXT");
  const std::wstring accented = folder.AddFile(L"été.mp3");
  EXPECT_EQ(Sorted(List(folder.Path(), false, L"*.txt")), Sorted({L"<" + greek + L">", japanese, emoji}));
  EXPECT_EQ(Sorted(List(folder.Path(), false, L"ÉTÉ.MP3")), Sorted({L"<" + greek + L">", accented}));
}

TEST(ListFolder, ListingThenSortingPutsFoldersFirst) {
  TempFolder folder;
  for (const wchar_t *name : {L"b.txt", L"A.txt", L"_x.txt", L"2.txt"})
    folder.AddFile(name);
  for (const wchar_t *name : {L"zeta", L"Alpha"})
    folder.AddFolder(name);
  Entries entries = List(folder.Path(), false, L"*.*");
  SortEntries(entries);
  const std::wstring p = folder.Path() + L"\\";
  EXPECT_EQ(entries, (Entries{L"<" + p + L"Alpha>", L"<" + p + L"zeta>", p + L"2.txt", p + L"A.txt", p + L"_x.txt",
                              p + L"b.txt"}));
}

TEST(ListFolder, RootsAndTheEmptyPathHaveNoDotEntries) {
  const Entries root = List(L"C:\\", false, L"*.*");
  ASSERT_FALSE(root.empty());
  EXPECT_NE(std::find(root.begin(), root.end(), L"<C:\\windows>"), root.end());
  for (const std::wstring &entry : root) {
    EXPECT_TRUE(entry.starts_with(L"<C:\\") || entry.starts_with(L"C:\\")) << Printable(entry);
    EXPECT_EQ(entry.find(L"\\."), std::wstring::npos);
  }

  // The empty path searches "\*.*": the root of the current drive.
  wchar_t saved[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, saved);
  ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\windows"));
  const Entries currentRoot = List(L"", true, L"*.*");
  SetCurrentDirectoryW(saved);
  EXPECT_NE(std::find(currentRoot.begin(), currentRoot.end(), L"<\\windows>"), currentRoot.end());
}

Entries ListBothWays(const std::wstring &path, const std::wstring &pattern, int &batchesRead) {
  batchesRead = 0;
  const Entries batches = ListFolder(path, false, pattern, FolderReading::Batches, [&] { ++batchesRead; });
  const Entries search = ListFolder(path, false, pattern, FolderReading::SearchOnly);
  EXPECT_EQ(batches, search) << "the same entries in the same order, " << Printable(path);
  return batches;
}

TEST(ListFolder, BatchesAndTheSearchGiveTheSameEntriesOnRealFolders) {
  int batches = 0;
  const std::wstring twins = OddFolder(L"twins");
  EXPECT_EQ(Sorted(ListBothWays(twins, L"*.*", batches)),
            Sorted({L"<" + twins + L"\\Case>", L"<" + twins + L"\\CASE>", twins + L"\\a.txt", twins + L"\\A.TXT"}));
  const std::wstring ends = OddFolder(L"ends");
  EXPECT_EQ(Sorted(ListBothWays(ends, L"*.*", batches)),
            Sorted({L"<" + ends + L"\\folder.>", ends + L"\\dot.", ends + L"\\space "}));
  EXPECT_EQ(ListBothWays(ends + L"\\folder.", L"*.*", batches), Entries{ends + L"\\folder.\\inside.txt"});

  TempFolder temp;
  std::wstring deep = temp.Path();
  while (deep.size() < 1000) {
    deep += L"\\" + std::wstring(200, L'd');
    ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + deep).c_str(), nullptr));
  }
  ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + deep + L"\\inner").c_str(), nullptr));
  ASSERT_TRUE(CreateEmptyFile(L"\\\\?\\" + deep + L"\\file.txt"));
  EXPECT_EQ(Sorted(ListBothWays(deep, L"*.TXT", batches)), Sorted({L"<" + deep + L"\\inner>", deep + L"\\file.txt"}));

  const Entries many = ListBothWays(OddFolder(L"many"), L"*.TXT", batches);
  EXPECT_EQ(many.size(), 5000u);
  EXPECT_GE(batches, 3) << "a batch per megabyte of records";
}

TEST(ListFolder, TheSearchEndsABatchEveryFewThousandRecords) {
  int batches = 0;
  const Entries many = ListFolder(OddFolder(L"many"), true, L"*.*", FolderReading::SearchOnly, [&] { ++batches; });
  EXPECT_TRUE(many.empty());
  EXPECT_GE(batches, 1) << "a batch after 4,096 records";
}

// The handles of this process open on files and folders, found by asking the system about every
// value a handle can take (Wine answers no handle count).
std::size_t OpenFileHandles() {
  std::size_t open = 0;
  for (std::uintptr_t value = 4; value < 0x10000; value += 4) {
    DWORD flags = 0;
    const auto handle = reinterpret_cast<HANDLE>(value);
    if (GetHandleInformation(handle, &flags) && GetFileType(handle) == FILE_TYPE_DISK)
      ++open;
  }
  return open;
}

// Holds every folder reading of the process while it lives. Wine lets one thread at a time into a
// folder's entries (for the whole of a call that reads a folder): a thread that reads a folder
// over and over is held in such a call, so that every other reading waits until it goes on. A
// watch lets it go on after three seconds whatever happens, should it be held where the test's
// own thread needs it (in the heap, say).
class FolderReadingsHeld {
public:
  explicit FolderReadingsHeld(std::wstring folder) : folder_(std::move(folder)) {
    reader_ = std::thread([this] {
      id_ = GetCurrentThreadId();
      const std::wstring search = folder_ + L"\\*.*";
      while (!stopping_) {
        WIN32_FIND_DATAW record;
        const HANDLE found = FindFirstFileExW(search.c_str(), FindExInfoBasic, &record, FindExSearchNameMatch, nullptr,
                                              FIND_FIRST_EX_LARGE_FETCH);
        if (found != INVALID_HANDLE_VALUE)
          FindClose(found);
      }
    });
    while (id_ == 0)
      Sleep(1);
    readerHandle_ = OpenThread(THREAD_SUSPEND_RESUME, FALSE, id_);
    watch_ = std::thread([this] {
      while (!stopping_) {
        Sleep(10);
        if (held_ && GetTickCount() - heldSince_ > 3000)
          Release();
      }
    });
    // Until a reading of another folder waits: the reader is then held inside its call.
    for (int tries = 0; tries < 200 && !held_; ++tries) {
      Sleep(tries % 7);
      heldSince_ = GetTickCount();
      SuspendThread(readerHandle_);
      held_ = true;
      if (!ReadingWaits())
        Release();
    }
  }
  ~FolderReadingsHeld() {
    Release();
    stopping_ = true;
    watch_.join();
    reader_.join();
    CloseHandle(readerHandle_);
  }
  FolderReadingsHeld(const FolderReadingsHeld &) = delete;
  FolderReadingsHeld &operator=(const FolderReadingsHeld &) = delete;

  bool Held() const noexcept { return held_; }
  void Release() {
    if (held_.exchange(false))
      ResumeThread(readerHandle_);
  }

private:
  // Whether a reading of a small folder on another thread waits longer than 100 ms.
  static bool ReadingWaits() {
    auto probe = std::make_shared<std::atomic<bool>>(false);
    std::thread([probe] {
      WIN32_FIND_DATAW record;
      const HANDLE found = FindFirstFileW(L"C:\\windows\\*.*", &record);
      if (found != INVALID_HANDLE_VALUE)
        FindClose(found);
      *probe = true;
    }).detach();
    Sleep(100);
    return !*probe;
  }

  std::wstring folder_;
  std::atomic<bool> stopping_{false};
  std::atomic<DWORD> id_{0};
  std::atomic<bool> held_{false};
  std::atomic<DWORD> heldSince_{0};
  HANDLE readerHandle_ = nullptr;
  std::thread reader_;
  std::thread watch_;
};

// A stop requested ends a reading at the batch's end, whichever way it reads, with no entries:
// a reading given up costs no order and no measure.
TEST(ReadFolder, AStopRequestedEndsTheReadingAtTheNextBatch) {
  for (const FolderReading reading : {FolderReading::Batches, FolderReading::SearchOnly}) {
    std::atomic<bool> stop{false};
    int batches = 0;
    int measures = 0;
    const ReadingWatch watch{&stop,
                             [&]() -> NameMeasure {
                               ++measures;
                               return nullptr;
                             },
                             [&] {
                               ++batches;
                               stop = true;
                             }};
    const FolderEntries read = ReadFolder(OddFolder(L"many"), false, L"*.*", EntryArrangement::Ordered, reading, watch);
    EXPECT_EQ(batches, 1);
    EXPECT_EQ(measures, 1) << "asked after the first batch only";
    EXPECT_TRUE(read.entries.empty());
  }
}

// Waits up to five seconds for every worker to end.
bool WorkersEnd() {
  for (int waited = 0; waited < 5000 && FolderRead::Working() != 0; waited += 10)
    Sleep(10);
  return FolderRead::Working() == 0;
}

// A reading given up while the system's first call reads the folder (the dialog's window
// destroyed meanwhile) does not wait for that call: the worker ends on its own once the call
// returns, and leaves no handle behind.
TEST(FolderRead, GivenUpWhileTheSystemReadsTheFolderEndsOnItsOwn) {
  ASSERT_TRUE(WorkersEnd());
  TempFolder small;
  small.AddFile(L"a.txt");
  const std::size_t before = OpenFileHandles();
  // On a busy machine the hold may not be one, or the watch may end it before the reading is
  // given up: the round proves nothing then, and is tried again.
  int heldRounds = 0;
  for (int attempt = 0; attempt < 10 && heldRounds < 3; ++attempt) {
    FolderReadingsHeld held(OddFolder(L"long-listing"));
    if (!held.Held())
      continue;
    {
      const FolderRead read(small.Path(), false, L"*.*");
      Sleep(20); // the worker into its first call, where the hold keeps it
    }
    const bool stillHeld = held.Held();
    const std::size_t working = FolderRead::Working();
    held.Release();
    if (!stillHeld)
      continue;
    ++heldRounds;
    EXPECT_EQ(working, 1u) << "given up while its worker waited in the system's call, without waiting for it";
  }
  ASSERT_GE(heldRounds, 1) << "no reading was given up while the system held its first call";
  ASSERT_TRUE(WorkersEnd());
  EXPECT_EQ(OpenFileHandles(), before);
}

// A worker given up holds the module whose code it runs: the file stays loaded past its last
// FreeLibrary until the worker ends, and goes then.
TEST(FolderRead, AWorkerGivenUpKeepsItsModuleLoadedUntilItEnds) {
  ASSERT_TRUE(WorkersEnd());
  TempFolder small;
  small.AddFile(L"a.txt");
  const std::wstring library = ProgramFolder() + L"\\reading_library.dll";
  int heldRounds = 0;
  for (int attempt = 0; attempt < 10 && heldRounds < 2; ++attempt) {
    FolderReadingsHeld held(OddFolder(L"long-listing"));
    if (!held.Held())
      continue;
    const HMODULE loaded = LoadLibraryW(library.c_str());
    ASSERT_NE(loaded, nullptr) << Printable(library);
    using Start = BOOL(__cdecl *)(const wchar_t *);
    const auto start =
        reinterpret_cast<Start>(reinterpret_cast<void *>(GetProcAddress(loaded, "StartAndGiveUpReading")));
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start(small.Path().c_str()));
    ASSERT_TRUE(FreeLibrary(loaded));
    const bool stillHeld = held.Held();
    const bool loadedAfterFree = GetModuleHandleW(library.c_str()) != nullptr;
    held.Release();
    bool unloaded = false;
    for (int waited = 0; waited < 5000 && !unloaded; waited += 10) {
      unloaded = GetModuleHandleW(library.c_str()) == nullptr;
      if (!unloaded)
        Sleep(10);
    }
    EXPECT_TRUE(unloaded) << "the worker's end frees the library";
    if (!stillHeld)
      continue; // the watch let the worker go before the library was freed: no proof
    ++heldRounds;
    EXPECT_TRUE(loadedAfterFree) << "freed while its worker still ran";
  }
  EXPECT_GE(heldRounds, 1) << "no worker was held in the system's call when its library was freed";
}

// The dialog's reading on its worker thread gives ListFolder's entries in SortEntries' order, with
// looks at the caller's queue while it waits.
TEST(FolderRead, GivesListFolderEntriesInSortEntriesOrder) {
  TempFolder temp;
  for (const wchar_t *name : {L"b.txt", L"A.txt", L"_x.txt", L"2.txt", L".hidden"})
    temp.AddFile(name);
  for (const wchar_t *name : {L"zeta", L"Alpha", L"Alpha 2"})
    temp.AddFolder(name);
  const struct {
    std::wstring path;
    bool foldersOnly;
    std::wstring pattern;
  } cases[] = {{temp.Path(), false, L"*.*"},           {temp.Path() + L"\\", true, L"*.*"},
               {OddFolder(L"twins"), false, L"*.TXT"}, {OddFolder(L"ends"), false, L"*.*"},
               {OddFolder(L"many"), false, L"*.*"},    {temp.Path() + L"\\missing", false, L"*.*"}};
  for (const auto &c : cases) {
    Entries expected = ListFolder(c.path, c.foldersOnly, c.pattern);
    if (!expected.empty())
      SortEntries(expected);
    FolderRead read(c.path, c.foldersOnly, c.pattern);
    EXPECT_TRUE(read.IsFor(c.path, c.foldersOnly, c.pattern));
    EXPECT_FALSE(read.IsFor(c.path, !c.foldersOnly, c.pattern));
    int looks = 0;
    const FolderEntries listed = read.Take([&] { ++looks; });
    Entries texts;
    for (std::size_t i = 0; i < listed.entries.size(); ++i)
      texts.push_back(listed.Text(i));
    EXPECT_EQ(texts, expected) << Printable(c.path);
    if (c.path == OddFolder(L"many")) {
      EXPECT_GE(looks, 1) << "a look after each batch";
    }
  }
}

// A measure handed to the reading while it runs measures every name of the listing on the
// reading's thread, those read before it came included. Without one the entries come unmeasured,
// and the caller measures for itself.
TEST(FolderRead, MeasuresTheNamesWithAMeasureHandedOverWhileItReads) {
  const auto widest = [](int measured, std::wstring_view name) {
    int weight = 0;
    for (const wchar_t character : name)
      weight += character % 7;
    return std::max(measured, weight);
  };
  const std::wstring many = OddFolder(L"many");
  const FolderEntries unmeasured = FolderRead(many, false, L"*.*").Take(nullptr);
  EXPECT_FALSE(unmeasured.measured);
  int expected = 0;
  for (std::size_t i = 0; i < unmeasured.entries.size(); ++i)
    expected = widest(expected, unmeasured.Name(i));
  ASSERT_GE(unmeasured.entries.size(), 5000u) << "several batches of a megabyte";

  int measuredReadings = 0;
  for (const DWORD wait : {0, 0, 1, 5, 20}) {
    FolderRead read(many, false, L"*.*");
    Sleep(wait); // the measure comes before the first batch, or after a few
    const DWORD thread = GetCurrentThreadId();
    std::atomic<bool> onOtherThread{true};
    read.MeasureNamesWith([&](int measured, std::wstring_view name) {
      if (GetCurrentThreadId() == thread)
        onOtherThread = false;
      return widest(measured, name);
    });
    const FolderEntries listed = read.Take(nullptr);
    if (!listed.measured)
      continue; // the reading ended before the measure came
    ++measuredReadings;
    EXPECT_EQ(*listed.measured, expected) << "measure handed over after " << wait << " ms";
    EXPECT_TRUE(onOtherThread);
  }
  // A measure handed over at once comes before the system's first call into the folder returns.
  EXPECT_GE(measuredReadings, 2);
}

// A reading given up before its end (the window destroyed meanwhile) stops and ends its thread.
TEST(FolderRead, StopsWhenGivenUp) {
  for (int round = 0; round < 20; ++round) {
    const FolderRead read(OddFolder(L"many"), false, L"*.*");
    if (round % 2 == 1)
      Sleep(static_cast<DWORD>(round));
  }
  EXPECT_TRUE(WorkersEnd());
}

} // namespace
