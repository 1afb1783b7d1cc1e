#include "bench/sample_folder.h"

#include "helpers/find_handle.h"
#include "helpers/text_helpers.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Owns a file handle from CreateFileW.
class FileHandle {
public:
  explicit FileHandle(HANDLE handle) noexcept : handle_(handle) {}
  FileHandle(const FileHandle &) = delete;
  FileHandle &operator=(const FileHandle &) = delete;
  ~FileHandle() {
    if (valid())
      CloseHandle(handle_);
  }

  bool valid() const noexcept { return handle_ != INVALID_HANDLE_VALUE; }

private:
  HANDLE handle_;
};

bool CreateEmptyFile(const std::wstring &path) {
  const FileHandle file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.valid();
}

// Names of one length, so that every entry costs the same: "file_0000042.txt".
std::wstring SampleFileName(std::size_t index) {
  std::wstring number = std::to_wstring(index);
  number.insert(0, number.size() < 7 ? 7 - number.size() : 0, L'0');
  return L"file_" + number + (index % 2 == 0 ? L".txt" : L".dat");
}

// Creates the files on several threads. Wine looks for every new name through the whole folder,
// so one thread would take most of an hour for 100,000 files; the scans at least run side by side.
void CreateEmptyFiles(const std::wstring &prefix, std::size_t count) {
  std::atomic<std::size_t> next = 0;
  std::atomic<DWORD> failure = ERROR_SUCCESS;
  {
    std::vector<std::jthread> workers;
    const unsigned threadCount = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned thread = 0; thread < threadCount; ++thread)
      workers.emplace_back([&] {
        for (std::size_t index = next++; index < count && failure == ERROR_SUCCESS; index = next++) {
          if (!CreateEmptyFile(prefix + SampleFileName(index)))
            failure = GetLastError();
        }
      });
  }
  SetLastError(failure);
  Check(failure == ERROR_SUCCESS, "CreateFileW");
}

} // namespace

void Check(bool ok, const char *what) {
  if (!ok)
    throw std::runtime_error(std::string(what) + " failed, error " + std::to_string(GetLastError()));
}

std::string ToUtf8(std::wstring_view text) {
  if (text.empty())
    return {};
  const int length = static_cast<int>(text.size());
  const int needed = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, bytes.data(), needed, nullptr, nullptr);
  return bytes;
}

void RemoveTree(const std::wstring &folder) {
  const std::wstring prefix = WithBackslash(folder);
  {
    WIN32_FIND_DATAW record;
    const FindHandle search(
        FindFirstFileExW((prefix + L"*").c_str(), FindExInfoBasic, &record, FindExSearchNameMatch, nullptr, 0));
    bool more = search.valid();
    while (more) {
      const std::wstring_view name = CutAtNul({record.cFileName, MAX_PATH});
      if (name != L"." && name != L"..") {
        const std::wstring path = prefix + std::wstring(name);
        if (record.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
          RemoveTree(path);
        else
          DeleteFileW(path.c_str());
      }
      more = FindNextFileW(search.get(), &record) != FALSE;
    }
  }
  // The search must be closed first, or the folder is still in use.
  RemoveDirectoryW(folder.c_str());
}

ScratchFolder::ScratchFolder() {
  wchar_t base[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, base);
  Check(length > 0 && length <= MAX_PATH, "GetTempPathW");
  // Process ids come round again, and a run that was killed leaves its folder behind.
  for (unsigned attempt = 0;; ++attempt) {
    path_ = std::wstring(base, length) + L"listing_bench_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
            std::to_wstring(attempt);
    if (CreateDirectoryW(path_.c_str(), nullptr))
      return;
    Check(GetLastError() == ERROR_ALREADY_EXISTS, "CreateDirectoryW");
  }
}

ScratchFolder::~ScratchFolder() { RemoveTree(path_); }

std::wstring CreateSampleFolder(const std::wstring &parent, std::wstring_view name, std::size_t fileCount) {
  const std::wstring folder = WithBackslash(parent) + std::wstring(name);
  Check(CreateDirectoryW(folder.c_str(), nullptr) != FALSE, "CreateDirectoryW");
  const std::wstring prefix = WithBackslash(folder);
  for (int index = 0; index < kSubFolders; ++index) {
    const std::wstring subFolder = prefix + L"folder_" + std::to_wstring(index);
    Check(CreateDirectoryW(subFolder.c_str(), nullptr) != FALSE, "CreateDirectoryW");
  }
  CreateEmptyFiles(prefix, fileCount);
  return folder;
}
