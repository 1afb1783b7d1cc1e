#include "tests/kit/case_process.h"

#include "win/unique_handle.h"

#include <algorithm>
#include <cwctype>

namespace {

std::wstring UpperCase(std::wstring text) {
  for (wchar_t &c : text) {
    c = static_cast<wchar_t>(std::towupper(c));
  }
  return text;
}

// The runner's own variables, those of `set` left out, then `set`: a block for CreateProcessW.
std::wstring EnvironmentBlock(const Environment &set) {
  std::wstring block;
  const LPWCH strings = GetEnvironmentStringsW();
  for (const wchar_t *entry = strings; entry != nullptr && *entry != L'\0'; entry += wcslen(entry) + 1) {
    const std::wstring text(entry);
    const size_t equals = text.find(L'=', 1); // names such as "=C:" start with one
    const std::wstring name = UpperCase(text.substr(0, equals));
    const bool replaced =
        std::any_of(set.begin(), set.end(), [&](const auto &variable) { return UpperCase(variable.first) == name; });
    if (!replaced) {
      block += text + L'\0';
    }
  }
  if (strings != nullptr) {
    FreeEnvironmentStringsW(strings);
  }
  for (const auto &[name, value] : set) {
    block.append(name).append(L"=").append(value).push_back(L'\0');
  }
  return block + L'\0';
}

std::wstring NewOutputFile() {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"kit", 0, name) == 0) {
    return std::wstring();
  }
  return name;
}

std::string ReadText(const std::wstring &path) {
  const UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  std::string text;
  char buffer[4096];
  DWORD read = 0;
  while (file && ReadFile(file.get(), buffer, sizeof(buffer), &read, nullptr) != FALSE && read > 0) {
    text.append(buffer, read);
  }
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

std::wstring LastErrorText(const wchar_t *what) {
  return std::wstring(what) + L" failed, error " + std::to_wstring(GetLastError());
}

} // namespace

CaseProcessResult RunCaseProcess(const std::wstring &commandLine, const std::wstring &folder, const Environment &set,
                                 DWORD limitMilliseconds, HANDLE stopEvent) {
  CaseProcessResult result;
  const std::wstring outputFile = NewOutputFile();
  if (outputFile.empty()) {
    result.problem = LastErrorText(L"GetTempFileNameW");
    return result;
  }
  {
    // Everything the case starts (cscript, the shell's opened program) ends with it.
    const UniqueKernelHandle job(CreateJobObjectW(nullptr, nullptr));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!job || !SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof(limits))) {
      result.problem = LastErrorText(L"CreateJobObjectW");
      DeleteFileW(outputFile.c_str());
      return result;
    }
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    const UniqueFileHandle output(CreateFileW(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                              &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = output.get();
    startup.hStdError = output.get();
    PROCESS_INFORMATION process{};
    std::wstring line = commandLine;
    std::wstring environment = EnvironmentBlock(set);
    const ULONGLONG started = GetTickCount64();
    result.started = output && CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                                              CREATE_UNICODE_ENVIRONMENT | CREATE_SUSPENDED, environment.data(),
                                              folder.c_str(), &startup, &process);
    if (!result.started) {
      result.problem = LastErrorText(L"CreateProcessW");
    } else {
      const UniqueKernelHandle processOwner(process.hProcess);
      const UniqueKernelHandle threadOwner(process.hThread);
      AssignProcessToJobObject(job.get(), process.hProcess);
      ResumeThread(process.hThread);
      const HANDLE waitFor[] = {process.hProcess, stopEvent};
      const DWORD woken = WaitForMultipleObjects(stopEvent != nullptr ? 2 : 1, waitFor, FALSE, limitMilliseconds);
      result.finished = woken == WAIT_OBJECT_0;
      result.stopped = woken == WAIT_OBJECT_0 + 1;
      if (!result.finished) {
        TerminateJobObject(job.get(), 1);
        WaitForSingleObject(process.hProcess, 5000);
      }
      result.seconds = static_cast<double>(GetTickCount64() - started) / 1000.0;
      GetExitCodeProcess(process.hProcess, &result.exitCode);
    }
  }
  result.output = ReadText(outputFile);
  DeleteFileW(outputFile.c_str());
  return result;
}
