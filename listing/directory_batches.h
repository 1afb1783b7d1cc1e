#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

// Reads a folder's records through a handle to it (GetFileInformationByHandleEx, a megabyte of
// FILE_FULL_DIR_INFO records per call) into one buffer, a batch per call. The system's first
// call reads the whole folder: seconds for a huge one, which is why the reading runs on a worker
// thread (folder_read.h) and the window thread waits for it while it answers its queue.
class DirectoryBatches {
public:
  static constexpr DWORD kBatchBytes = 1 << 20;

  explicit DirectoryBatches(HANDLE directory);
  DirectoryBatches(const DirectoryBatches &) = delete;
  DirectoryBatches &operator=(const DirectoryBatches &) = delete;

  // The next batch's first record, valid until the next call. Null once the reading has ended,
  // with the error that ended it.
  const FILE_FULL_DIR_INFO *Next(DWORD &error);

private:
  HANDLE directory_;
  bool restarted_ = false;
  // The records hold 64-bit fields: the buffer is 8-byte aligned.
  std::unique_ptr<std::uint64_t[]> buffer_;
};
