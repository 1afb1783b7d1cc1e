#include "listing/directory_batches.h"

namespace {
constexpr std::size_t kWords = DirectoryBatches::kBatchBytes / sizeof(std::uint64_t);
} // namespace

DirectoryBatches::DirectoryBatches(HANDLE directory)
    : directory_(directory), buffer_(std::make_unique_for_overwrite<std::uint64_t[]>(kWords)) {}

const FILE_FULL_DIR_INFO *DirectoryBatches::Next(DWORD &error) {
  // The first call starts from the folder's first record, whatever the handle was used for.
  const FILE_INFO_BY_HANDLE_CLASS kind = restarted_ ? FileFullDirectoryInfo : FileFullDirectoryRestartInfo;
  restarted_ = true;
  if (GetFileInformationByHandleEx(directory_, kind, buffer_.get(), kBatchBytes) == FALSE) {
    error = GetLastError();
    return nullptr;
  }
  return reinterpret_cast<const FILE_FULL_DIR_INFO *>(buffer_.get());
}
