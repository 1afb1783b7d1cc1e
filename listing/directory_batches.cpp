#include "listing/directory_batches.h"

namespace {
constexpr std::size_t kWords = DirectoryBatches::kBatchBytes / sizeof(std::uint64_t);
} // namespace

DirectoryBatches::DirectoryBatches(HANDLE directory) : directory_(directory) {
  for (auto &buffer : buffers_)
    buffer = std::make_unique_for_overwrite<std::uint64_t[]>(kWords);
  reader_ = WorkerThread([this] { Read(); });
}

DirectoryBatches::~DirectoryBatches() {
  {
    const std::lock_guard guard(lock_);
    stopping_ = true;
  }
  changed_.notify_all();
  reader_.join(); // a call under way ends first: the handle and the buffers outlive it
}

void DirectoryBatches::Read() {
  for (std::size_t batch = 0;; ++batch) {
    {
      std::unique_lock guard(lock_);
      changed_.wait(guard, [&] { return stopping_ || batch < released_ + kBuffers; });
      if (stopping_)
        return;
    }
    const FILE_INFO_BY_HANDLE_CLASS kind = batch == 0 ? FileFullDirectoryRestartInfo : FileFullDirectoryInfo;
    const bool read =
        GetFileInformationByHandleEx(directory_, kind, buffers_[batch % kBuffers].get(), kBatchBytes) != FALSE;
    const DWORD error = read ? 0 : GetLastError();
    {
      const std::lock_guard guard(lock_);
      if (read) {
        ++written_;
      } else {
        error_ = error;
        ended_ = true;
      }
    }
    changed_.notify_all();
    if (!read)
      return;
  }
}

const FILE_FULL_DIR_INFO *DirectoryBatches::Next(const QueueLook &look, DWORD &error) {
  std::unique_lock guard(lock_);
  released_ = taken_;
  changed_.notify_all();
  while (!changed_.wait_for(guard, kWaitBetweenLooks, [&] { return written_ > taken_ || ended_; })) {
    guard.unlock();
    if (look)
      look();
    guard.lock();
  }
  if (written_ > taken_)
    return reinterpret_cast<const FILE_FULL_DIR_INFO *>(buffers_[taken_++ % kBuffers].get());
  error = error_;
  return nullptr;
}
