#include "bench/huge_folder_child.h"

#include "bench/huge_folder_timing.h"
#include "tests/support/temp_folder.h"
#include "win/unique_handle.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <utility>
#include <vector>

namespace {

std::wstring ThisProgram() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    CheckWin32(length != 0, "GetModuleFileNameW");
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

// The child writes into a file rather than a pipe: nobody has to read while it runs, and what it
// wrote survives its being stopped.
std::wstring NewOutputFileName() {
  wchar_t folder[MAX_PATH + 1];
  CheckWin32(GetTempPathW(MAX_PATH + 1, folder) != 0, "GetTempPathW");
  wchar_t name[MAX_PATH + 1];
  CheckWin32(GetTempFileNameW(folder, L"hfb", 0, name) != 0, "GetTempFileNameW");
  return name;
}

std::string ReadWholeFile(const std::wstring &path) {
  const UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  CheckWin32(file.get() != INVALID_HANDLE_VALUE, "CreateFileW");
  std::string text;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file.get(), buffer, sizeof(buffer), &read, nullptr) != FALSE && read > 0)
    text.append(buffer, read);
  return text;
}

std::map<std::string, double> ParseValues(const std::string &output) {
  std::map<std::string, double> values;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos || line.find(' ') < equals)
      continue;
    char *end = nullptr;
    const double value = std::strtod(line.c_str() + equals + 1, &end);
    if (end != line.c_str() + equals + 1)
      values[line.substr(0, equals)] = value;
  }
  return values;
}

} // namespace

ChildRun RunChild(const std::wstring &arguments, double budgetSeconds) {
  const std::wstring outputPath = NewOutputFileName();
  ChildRun run;
  {
    SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
    const UniqueFileHandle output(CreateFileW(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                              &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    CheckWin32(output.get() != INVALID_HANDLE_VALUE, "CreateFileW");
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = output.get();
    startup.hStdError = output.get();
    std::wstring commandLine = L"\"" + ThisProgram() + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    const Stopwatch clock;
    CheckWin32(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                              &process) != FALSE,
               "CreateProcessW");
    const UniqueKernelHandle processHandle(process.hProcess);
    const UniqueKernelHandle threadHandle(process.hThread);
    const DWORD waited = WaitForSingleObject(process.hProcess, static_cast<DWORD>(budgetSeconds * 1000));
    run.finished = waited == WAIT_OBJECT_0;
    if (!run.finished) {
      TerminateProcess(process.hProcess, 1);
      WaitForSingleObject(process.hProcess, INFINITE);
    }
    run.seconds = clock.Seconds();
    GetExitCodeProcess(process.hProcess, &run.exitCode);
  }
  run.output = ReadWholeFile(outputPath);
  DeleteFileW(outputPath.c_str());
  run.values = ParseValues(run.output);
  return run;
}

void ReportValue(const char *name, double value) {
  std::printf("%s=%.9g\n", name, value);
  std::fflush(stdout);
}
