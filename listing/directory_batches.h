#pragma once

#include "listing/queue_look.h"
#include "win/srw_lock.h"
#include "win/worker_thread.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

// Reads a folder's records through a handle to it (GetFileInformationByHandleEx, a megabyte of
// FILE_FULL_DIR_INFO records per call) on a thread of its own, a few batches ahead of the caller: the
// system's first call reads the whole folder, seconds for a huge one, and meanwhile the caller
// goes on looking at its queue; later batches are read while the caller turns the last one into
// entries.
class DirectoryBatches {
public:
  static constexpr DWORD kBatchBytes = 1 << 20;
  // Batches read ahead of the caller, less one: room for the caller's longer pauses (a merge of
  // sorted runs) without holding up the reading.
  static constexpr std::size_t kBuffers = 4;

  explicit DirectoryBatches(HANDLE directory);
  ~DirectoryBatches();
  DirectoryBatches(const DirectoryBatches &) = delete;
  DirectoryBatches &operator=(const DirectoryBatches &) = delete;

  // The next batch's first record, waiting for it with a look at the queue every 50 ms; valid
  // until the next call. Null once the reading has ended, with the error that ended it.
  const FILE_FULL_DIR_INFO *Next(const QueueLook &look, DWORD &error);

private:
  void Read();

  HANDLE directory_;
  // The records hold 64-bit fields: the buffers are 8-byte aligned.
  std::unique_ptr<std::uint64_t[]> buffers_[kBuffers];
  SrwLock lock_; // not std::mutex: see win/srw_lock.h
  SrwCondition changed_;
  std::size_t written_ = 0;  // batches read
  std::size_t taken_ = 0;    // batches handed to the caller
  std::size_t released_ = 0; // batches the caller is done with, whose buffer may be read into
  DWORD error_ = 0;
  bool ended_ = false;
  bool stopping_ = false;
  WorkerThread reader_; // started once the rest is set up
};
