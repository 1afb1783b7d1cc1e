#include "tests/kit/made_folders.h"

#include "tests/kit/case_process.h"
#include "win/unique_handle.h"

#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// The \\?\ form of a full path: no part of it is changed by the system (a trailing dot or space stays).
std::wstring Verbatim(const std::wstring &path) { return L"\\\\?\\" + path; }

// Makes a file or folder by its \\?\ path (the system's \??\ form of it) without asking for
// letter case to be ignored, so that a case-sensitive folder takes a name beside its letter-case
// twin. (It also spares Wine looking through the folder for another case of each new name.)
bool MakeEntry(const std::wstring &path, bool folder, std::string_view word) {
  // The path must be full and use backslashes, since nothing tidies it on this way. The string has
  // to outlive the NtCreateFile call, as name only points into it.
  const std::wstring ntPath = L"\\??\\" + path;
  // UNICODE_STRING counts bytes in 16 bits, not characters, so the limit is 32767 UTF-16 units
  // with the prefix.
  UNICODE_STRING name{static_cast<USHORT>(ntPath.size() * sizeof(wchar_t)),
                      static_cast<USHORT>(ntPath.size() * sizeof(wchar_t)), const_cast<PWSTR>(ntPath.c_str())};
  OBJECT_ATTRIBUTES attributes{};
  InitializeObjectAttributes(&attributes, &name, 0, nullptr, nullptr);
  IO_STATUS_BLOCK status{};
  HANDLE handle = nullptr;
  // FILE_CREATE fails on an existing name instead of opening it, so an entry that answers to
  // another letter case is never overwritten. SYNCHRONIZE is required by
  // FILE_SYNCHRONOUS_IO_NONALERT.
  const NTSTATUS created =
      NtCreateFile(&handle, (folder ? FILE_LIST_DIRECTORY : GENERIC_WRITE) | SYNCHRONIZE, &attributes, &status, nullptr,
                   FILE_ATTRIBUTE_NORMAL, FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_CREATE,
                   (folder ? FILE_DIRECTORY_FILE : FILE_NON_DIRECTORY_FILE) | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
  if (created < 0) {
    // NtCreateFile reports by its return value only; the translation lets MakeOddFolders read the
    // cause with GetLastError.
    SetLastError(RtlNtStatusToDosError(created));
    return false;
  }
  const UniqueKernelHandle owner(handle);
  DWORD written = 0;
  // Folders come with an empty word, so WriteFile is reached for files only.
  return word.empty() || (WriteFile(handle, word.data(), static_cast<DWORD>(word.size()), &written, nullptr) != FALSE &&
                          written == word.size());
}

bool MakeFolder(const std::wstring &path) { return MakeEntry(path, true, ""); }

bool MakeFile(const std::wstring &path, std::string_view word) { return MakeEntry(path, false, word); }

// Reads 16 bytes at most, enough for the probe words. A file that cannot be opened or read gives
// an empty string, which matches no probe word.
std::string ContentOf(const std::wstring &path) {
  const UniqueFileHandle file(CreateFileW(Verbatim(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
  char buffer[16]{};
  DWORD read = 0;
  if (!file || ReadFile(file.get(), buffer, sizeof(buffer), &read, nullptr) == FALSE) {
    return std::string();
  }
  return std::string(buffer, read);
}

// Works depth first, because RemoveDirectoryW takes only empty folders. Errors are not reported;
// whatever stays behind makes the next MakeFolder of that name fail. A missing folder is no
// problem.
void RemoveTreeVerbatim(const std::wstring &folder) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(Verbatim(folder + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") {
        continue;
      }
      const std::wstring path = folder + L"\\" + name;
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        RemoveTreeVerbatim(path);
      } else {
        // DeleteFileW refuses a read-only file, so the attribute is cleared first.
        SetFileAttributesW(Verbatim(path).c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(Verbatim(path).c_str());
      }
    } while (FindNextFileW(search, &found) != FALSE);
    // An open search keeps a handle on the folder, so it is closed before the folder is removed.
    FindClose(search);
  }
  RemoveDirectoryW(Verbatim(folder).c_str());
}

// Asks the file system to tell letter case apart in the folder; then checks that it does.
bool MakeCaseSensitive(const std::wstring &folder, std::wstring &note) {
  wchar_t system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  const CaseProcessResult fsutil = RunCaseProcess(
      L"\"" + std::wstring(system) + L"\\fsutil.exe\" file setCaseSensitiveInfo \"" + folder + L"\" enable", folder, {},
      30000, nullptr);
  // The probe decides, not the exit code of fsutil. In a folder that ignores case the second file
  // is refused; the two different words also show up a system where both names lead to one file.
  const bool made = MakeFile(folder + L"\\probe", "lower") && MakeFile(folder + L"\\PROBE", "upper") &&
                    ContentOf(folder + L"\\probe") == "lower" && ContentOf(folder + L"\\PROBE") == "upper";
  // Removed in either case, so the probes never appear among the entries the tests list.
  DeleteFileW(Verbatim(folder + L"\\probe").c_str());
  DeleteFileW(Verbatim(folder + L"\\PROBE").c_str());
  if (!made) {
    std::string said = fsutil.output.substr(0, fsutil.output.find('\n'));
    while (!said.empty() && said.back() == ' ') {
      said.pop_back();
    }
    note = L"the folder cannot be made case-sensitive here (fsutil file setCaseSensitiveInfo: " +
           (fsutil.started ? L"exit code " + std::to_wstring(fsutil.exitCode) : fsutil.problem) + L", " +
           std::wstring(said.begin(), said.end()) +
           L"), so names differing only in letter case cannot stand side by side";
  }
  return made;
}

// Many empty files, made on several threads: where the system looks through the folder for
// another letter case of each new name (Wine does), the time grows with the square of the count.
bool MakeNumberedFiles(const std::wstring &folder, const wchar_t *format, const std::wstring &tail, int first,
                       int count) {
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  const int threads = static_cast<int>(std::clamp<DWORD>(system.dwNumberOfProcessors, 1, 8));
  std::atomic<bool> made{true};
  std::vector<std::thread> makers;
  makers.reserve(static_cast<size_t>(threads));
  for (int t = 0; t < threads; ++t) {
    makers.emplace_back([&, t] {
      wchar_t number[16];
      // The threads share the numbers out by stride. With 4 threads and first 1, thread 0 makes 1,
      // 5, 9 and thread 1 makes 2, 6, 10, so no name is tried twice. One failure stops them all at
      // their next turn.
      for (int i = first + t; i < first + count && made; i += threads) {
        swprintf(number, 16, format, i);
        std::wstring path = folder;
        path.append(L"\\").append(number).append(tail);
        if (!MakeFile(path, "")) {
          made = false;
        }
      }
    });
  }
  for (std::thread &maker : makers) {
    maker.join();
  }
  return made;
}

} // namespace

MadeFolders MakeOddFolders(const std::wstring &root) {
  MadeFolders result;
  const std::wstring odd = root + L"\\odd-folders";
  RemoveTreeVerbatim(odd);
  const auto fail = [&](const std::wstring &what) {
    result.problem = L"cannot make " + what + L", error " + std::to_wstring(GetLastError());
    return result;
  };
  if (!MakeFolder(odd) || !MakeFolder(odd + L"\\twins") || !MakeFolder(odd + L"\\case")) {
    return fail(odd);
  }
  // The second folder is tried only when the first worked, so the note tells of the first failure.
  result.caseTwins =
      MakeCaseSensitive(odd + L"\\twins", result.twinsNote) && MakeCaseSensitive(odd + L"\\case", result.twinsNote);
  if (result.caseTwins) {
    if (!MakeFolder(odd + L"\\twins\\Case") || !MakeFolder(odd + L"\\twins\\CASE") ||
        !MakeFile(odd + L"\\twins\\a.txt", "lower") || !MakeFile(odd + L"\\twins\\A.TXT", "upper")) {
      return fail(odd + L"\\twins");
    }
    // Each subfolder must tell case apart too, for the files made inside it.
    if (!MakeFile(odd + L"\\twins\\Case\\inner-lower.txt", "lower") ||
        !MakeFile(odd + L"\\twins\\CASE\\inner-upper.txt", "upper") || !MakeFolder(odd + L"\\case\\Docs") ||
        !MakeFolder(odd + L"\\case\\docs") || !MakeFolder(odd + L"\\case\\Docs\\inner") ||
        !MakeFile(odd + L"\\case\\Docs\\upper_only.txt", "upper") ||
        !MakeFile(odd + L"\\case\\Docs\\inner\\deep.txt", "deep") ||
        !MakeFile(odd + L"\\case\\docs\\lower_only.txt", "lower")) {
      return fail(odd + L"\\case");
    }
  }
  // An ordinary path would lose the last character of these names: "dot." would be made as "dot".
  if (!MakeFolder(odd + L"\\ends") || !MakeFolder(odd + L"\\ends\\folder.") ||
      !MakeFile(odd + L"\\ends\\dot.", "dot") || !MakeFile(odd + L"\\ends\\space ", "space") ||
      !MakeFile(odd + L"\\ends\\folder.\\inside.txt", "inside")) {
    return fail(odd + L"\\ends");
  }
  // Each name has 11 + 200 + 4 = 215 characters, below the 255 that NTFS allows, and the 5000
  // names together take over 2 MB as UTF-16.
  if (!MakeFolder(odd + L"\\many") ||
      !MakeNumberedFiles(odd + L"\\many", L"name-%05d-", std::wstring(200, L'x') + L".txt", 1, 5000)) {
    return fail(odd + L"\\many");
  }
  // Short names this time, f00000.txt to f19999.txt: here the count is large, not the length.
  if (!MakeFolder(odd + L"\\long-listing") ||
      !MakeNumberedFiles(odd + L"\\long-listing", L"f%05d", L".txt", 0, 20000)) {
    return fail(odd + L"\\long-listing");
  }
  // Set last, so made means that every step before it worked, apart from the twins, which
  // caseTwins reports.
  result.made = true;
  return result;
}

void RemoveOddFolders(const std::wstring &root) { RemoveTreeVerbatim(root + L"\\odd-folders"); }
