// installer_source OUTPUT COMPONENT_FILE [VERSION]
// Writes the WiX source of this build's installer package to OUTPUT (a Windows path), in UTF-8.
// COMPONENT_FILE is where wixl will find Vostrel.ocx; VERSION ("major.minor.patch") defaults to
// the one in registration/version.h.
#include "registration/installer/installer_layout.h"
#include "registration/installer/wix_source.h"
#include "registration/version.h"

#include <windows.h>

#include <cstdio>
#include <exception>
#include <string>
#include <utility>

namespace {

// Owns one file handle.
class FileHandle {
public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  FileHandle(const FileHandle &) = delete;
  FileHandle &operator=(const FileHandle &) = delete;
  ~FileHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) {
      CloseHandle(handle_);
    }
  }
  HANDLE get() const { return handle_; }

private:
  HANDLE handle_;
};

#define NORMDIALOG_WIDEN_(text) L##text
#define NORMDIALOG_WIDEN(text) NORMDIALOG_WIDEN_(text)
#define NORMDIALOG_NUMBER_TEXT_(number) #number
#define NORMDIALOG_NUMBER_TEXT(number) NORMDIALOG_NUMBER_TEXT_(number)

constexpr wchar_t kVersion[] =
    NORMDIALOG_WIDEN(NORMDIALOG_NUMBER_TEXT(NORMDIALOG_VERSION_MAJOR) "." NORMDIALOG_NUMBER_TEXT(
        NORMDIALOG_VERSION_MINOR) "." NORMDIALOG_NUMBER_TEXT(NORMDIALOG_VERSION_PATCH));

std::string Utf8(const std::wstring &text) {
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
  return bytes;
}

bool WriteWholeFile(const std::wstring &path, const std::string &bytes) {
  const FileHandle file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  return file.get() != INVALID_HANDLE_VALUE &&
         WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

} // namespace

int wmain(int argc, wchar_t **argv) {
  if (argc != 3 && argc != 4) {
    std::fputs("usage: installer_source OUTPUT COMPONENT_FILE [VERSION]\n", stderr);
    return 2;
  }
  try {
    const PackageFacts facts{argc == 4 ? argv[3] : kVersion, argv[2]};
    if (!WriteWholeFile(argv[1], Utf8(WixSource(facts, InstallerComponents())))) {
      std::fprintf(stderr, "installer_source: could not write the output (error %lu)\n", GetLastError());
      return 1;
    }
  } catch (const std::exception &error) {
    std::fprintf(stderr, "installer_source: %s\n", error.what());
    return 1;
  }
  return 0;
}
