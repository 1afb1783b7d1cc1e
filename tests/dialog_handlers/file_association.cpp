#include "tests/dialog_handlers/file_association.h"

#include "tests/support/test_files.h"
#include "win/unique_handle.h"

#include <windows.h>

#include <stdexcept>

namespace {

// Written to the classes root itself: Wine's shell does not look into the per-user classes.
void SetDefaultValue(const std::wstring &key, const std::wstring &value) {
  const LSTATUS status = RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, REG_SZ, value.c_str(),
                                         static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  if (status != ERROR_SUCCESS) {
    throw std::runtime_error("cannot write the file association");
  }
}

std::wstring RecorderPath() { return TestFile(L"record_open.exe"); }
} // namespace

FileAssociation::FileAssociation(std::wstring extension, std::wstring logFile)
    : extension_(std::move(extension)), progId_(L"NormDialogTest" + extension_), logFile_(std::move(logFile)) {
  DeleteFileW(logFile_.c_str());
  SetDefaultValue(extension_, progId_);
  SetDefaultValue(progId_ + L"\\shell\\open\\command", L"\"" + RecorderPath() + L"\" \"" + logFile_ + L"\" \"%1\"");
}

FileAssociation::~FileAssociation() {
  RegDeleteTreeW(HKEY_CLASSES_ROOT, (extension_).c_str());
  RegDeleteKeyW(HKEY_CLASSES_ROOT, (extension_).c_str());
  RegDeleteTreeW(HKEY_CLASSES_ROOT, (progId_).c_str());
  RegDeleteKeyW(HKEY_CLASSES_ROOT, (progId_).c_str());
  DeleteFileW(logFile_.c_str());
}

std::wstring FileAssociation::OpenedFile() const {
  // The recorder writes the path and then renames its file into place, so a file that exists is
  // complete.
  const UniqueFileHandle log(
      CreateFileW(logFile_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!log) {
    return std::wstring();
  }
  std::wstring path(MAX_PATH * 4, L'\0');
  DWORD read = 0;
  ReadFile(log.get(), path.data(), static_cast<DWORD>(path.size() * sizeof(wchar_t)), &read, nullptr);
  path.resize(read / sizeof(wchar_t));
  return path;
}
