#include "tests/support/program_run.h"

#include "win/unique_handle.h"

#include <algorithm>

namespace {

std::wstring NewOutputFile() {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"run", 0, name) == 0)
    return std::wstring();
  return name;
}

std::string ReadText(const std::wstring &path) {
  const UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  std::string text;
  char buffer[4096];
  DWORD read = 0;
  while (file && ReadFile(file.get(), buffer, sizeof(buffer), &read, nullptr) != FALSE && read > 0)
    text.append(buffer, read);
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

double Now() {
  LARGE_INTEGER ticks;
  LARGE_INTEGER frequency;
  QueryPerformanceCounter(&ticks);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(ticks.QuadPart) / static_cast<double>(frequency.QuadPart);
}

} // namespace

ProgramRun RunProgram(std::wstring commandLine, DWORD limitMilliseconds, const std::function<bool()> &whileRunning) {
  ProgramRun run;
  const std::wstring outputFile = NewOutputFile();
  if (outputFile.empty())
    return run;
  {
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    const UniqueFileHandle output(CreateFileW(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                              &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output.get();
    startup.hStdError = output.get();
    PROCESS_INFORMATION process{};
    const double started = Now();
    run.started = output && CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                           &startup, &process);
    if (run.started) {
      const UniqueKernelHandle processOwner(process.hProcess);
      const UniqueKernelHandle threadOwner(process.hThread);
      bool polling = static_cast<bool>(whileRunning);
      for (DWORD waited = 0; waited < limitMilliseconds; waited += 100) {
        if (WaitForSingleObject(process.hProcess, 100) == WAIT_OBJECT_0) {
          run.finished = true;
          break;
        }
        polling = polling && whileRunning();
      }
      if (!run.finished) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 5000);
      }
      run.seconds = Now() - started;
      GetExitCodeProcess(process.hProcess, &run.exitCode);
    }
  }
  run.output = ReadText(outputFile);
  DeleteFileW(outputFile.c_str());
  return run;
}
