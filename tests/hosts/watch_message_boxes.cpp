// watch_message_boxes LOG PROGRAM [ARGUMENTS...]
// Runs PROGRAM and, while it runs, records the text of each message box that it shows as one line
// of LOG (created empty first), then presses the box's OK button. A box that is not the
// component's plain form (caption "Vostrel", one OK button, no icon) gets a note after its text.
// Exits with PROGRAM's exit code. Being the program's parent, it watches that process alone, so
// boxes of other programs running at the same time are left to them.
#include "tests/hosts/message_box_watcher.h"
#include "win/unique_handle.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace {
std::wstring QuotedArgument(const std::wstring &argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
    return argument;
  }
  return L"\"" + argument + L"\""; // the arguments here carry no quotes of their own
}

// Appends one line and closes the file again, so the watched program can read it in between.
void AppendLine(const std::wstring &path, const std::wstring &line) {
  const int size =
      WideCharToMultiByte(CP_ACP, 0, line.data(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, line.data(), static_cast<int>(line.size()), bytes.data(), size, nullptr, nullptr);
  bytes += "\r\n";
  const UniqueFileHandle file(CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    std::fprintf(stderr, "watch_message_boxes: cannot write the log, error %lu\n", GetLastError());
    return;
  }
  DWORD written = 0;
  WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

bool CreateEmptyLog(const std::wstring &path) {
  const UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  return static_cast<bool>(file);
}
} // namespace

int main() {
  int count = 0;
  LPWSTR *arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr || count < 3) {
    std::fprintf(stderr, "usage: watch_message_boxes LOG PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  const std::wstring log = arguments[1];
  std::wstring commandLine;
  for (int i = 2; i < count; ++i) {
    commandLine += (i > 2 ? L" " : L"") + QuotedArgument(arguments[i]);
  }
  LocalFree(arguments);
  if (!CreateEmptyLog(log)) {
    std::fprintf(stderr, "watch_message_boxes: cannot create the log, error %lu\n", GetLastError());
    return 2;
  }

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  // Started suspended, so the watcher is looking before the program can show anything.
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr, &startup,
                      &process)) {
    std::fprintf(stderr, "watch_message_boxes: cannot start the program, error %lu\n", GetLastError());
    return 2;
  }
  const UniqueKernelHandle processOwner(process.hProcess);
  const UniqueKernelHandle threadOwner(process.hThread);
  DWORD exitCode = 1;
  {
    std::mutex logLock;
    MessageBoxWatcher watcher(process.dwProcessId, [&](const SeenMessageBox &box) {
      std::lock_guard guard(logLock);
      AppendLine(log, box.Describe());
    });
    ResumeThread(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &exitCode);
  }
  return static_cast<int>(exitCode);
}
