/*
 * Starts this program again as a child, catches its output in a temporary file, waits for it to
 * end or fall silent, and turns the file's lines into call counts or case outcomes. The lines are
 * read after the child is gone, so their order alone ties a census or a crash to its case.
 * RunCases keeps starting children until the cases are used up or one makes no progress, and
 * meanwhile redirects TMP and TEMP, which the whole process shares.
 */
#include "tests/faults/child_runs.h"

#include "tests/support/temp_folder.h"
#include "win/unique_handle.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
std::wstring Wide(const std::string &text) { return std::wstring(text.begin(), text.end()); }

std::wstring ThisProgram() {
  std::wstring path(MAX_PATH, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  // Cut to the real length: the zeros left over from MAX_PATH would otherwise sit inside the
  // command line and end it before the arguments.
  path.resize(length);
  return path;
}

// The 0 makes GetTempFileNameW create an empty file, which reserves the name until it is reopened
// for writing. Empty on failure.
std::wstring TempFile(const wchar_t *prefix) {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, prefix, 0, name) == 0) {
    return {};
  }
  return name;
}

std::string ReadAll(const std::wstring &path) {
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

struct ChildRun {
  bool started = false;
  bool stopped = false; // it stopped making progress and was ended
  DWORD exitCode = 0;
  std::vector<std::string> lines;
};

// The child is ended when its output has not grown for this long: it says "hang" itself well
// before, unless it cannot even do that.
constexpr DWORD kSilenceLimit = 90000;

ChildRun RunChild(const std::wstring &arguments) {
  ChildRun run;
  const std::wstring outputFile = TempFile(L"flt");
  {
    // Inheritance needs both this TRUE and the one passed to CreateProcessW. The block closes this
    // process's handle before DeleteFileW below: it is opened without FILE_SHARE_DELETE, so the
    // deletion would fail while it is open.
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    const UniqueFileHandle output(CreateFileW(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                              &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output.get();
    startup.hStdError = output.get();
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::wstring commandLine = L"\"" + ThisProgram() + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    run.started = output && CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                           &startup, &process) != FALSE;
    if (!run.started) {
      return run;
    }
    const UniqueKernelHandle processOwner(process.hProcess);
    const UniqueKernelHandle threadOwner(process.hThread);
    // No file has size -1, so the first look counts as a change even when the file is still empty.
    LONGLONG seen = -1;
    DWORD quietSince = GetTickCount();
    while (WaitForSingleObject(process.hProcess, 250) == WAIT_TIMEOUT) {
      WIN32_FILE_ATTRIBUTE_DATA attributes{};
      GetFileAttributesExW(outputFile.c_str(), GetFileExInfoStandard, &attributes);
      const LONGLONG size = (static_cast<LONGLONG>(attributes.nFileSizeHigh) << 32) | attributes.nFileSizeLow;
      if (size != seen) {
        seen = size;
        quietSince = GetTickCount();
      } else if (GetTickCount() - quietSince > kSilenceLimit) {
        // TerminateProcess does not wait for the end; the wait gives the process time to go, and
        // its handle to the output file with it, before the file is read and deleted.
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 10000);
        run.stopped = true;
        break;
      }
    }
    GetExitCodeProcess(process.hProcess, &run.exitCode);
  }
  std::istringstream text(ReadAll(outputFile));
  DeleteFileW(outputFile.c_str());
  std::string line;
  while (std::getline(text, line)) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    run.lines.push_back(line);
  }
  return run;
}

// What follows the first `words` words, or nothing when the line has no more: Rest("end A Crash no
// reply", 3) steps from 0 to 4, 6 and 12 and returns "no reply".
std::string Rest(const std::string &line, std::size_t words) {
  std::size_t at = 0;
  for (std::size_t word = 0; word < words && at != std::string::npos; ++word) {
    at = line.find(' ', at);
    if (at != std::string::npos) {
      ++at;
    }
  }
  return at == std::string::npos ? std::string() : line.substr(at);
}

// The line must begin with "census ", whose 7 characters are skipped. With fewer than five numbers
// there is no census at all, not a partial one.
std::optional<ProcessCensus> CensusOf(const std::string &line) {
  std::istringstream words(line.substr(7));
  ProcessCensus census;
  if (words >> census.threads >> census.windows >> census.handles >> census.gdiObjects >> census.userObjects) {
    return census;
  }
  return std::nullopt;
}

std::string ExitText(DWORD code) {
  char text[16];
  wsprintfA(text, "0x%08lX", code);
  return text;
}
} // namespace

Counted CountCalls(Scenario scenario) {
  Counted counted;
  const ChildRun run = RunChild(L"--fault-count " + Wide(NameOf(scenario)));
  bool ready = false;
  for (const std::string &line : run.lines) {
    if (line == "ready") {
      ready = true;
    } else if (line.rfind("unready ", 0) == 0) {
      counted.unready = line.substr(8);
    } else if (line.rfind("calls ", 0) == 0) {
      std::istringstream words(line.substr(6));
      CallCount count;
      if (words >> count.function >> count.calls) {
        counted.calls.push_back(count);
      }
    } else if (line.rfind("census ", 0) == 0) {
      counted.census = CensusOf(line);
    }
  }
  // The order decides which reason is kept: a child that never started comes first, then the
  // child's own words, and the exit code speaks only when the child gave no reason.
  if (!run.started) {
    counted.unready = "the child could not be started";
  } else if (!ready && counted.unready.empty()) {
    counted.unready = "the child ended (" + ExitText(run.exitCode) + ") before it was ready";
  } else if (counted.unready.empty() && run.exitCode != 0) {
    counted.unready = "the counting run ended with " + ExitText(run.exitCode);
  }
  return counted;
}

namespace {
// The children's temp folder: a child that does not survive its case leaves its scratch folder
// there, and it goes with this one.
class ChildrenTempFolder {
public:
  ChildrenTempFolder() {
    for (const wchar_t *variable : {L"TMP", L"TEMP"}) {
      std::wstring value(MAX_PATH + 1, L'\0');
      value.resize(GetEnvironmentVariableW(variable, value.data(), static_cast<DWORD>(value.size())));
      saved_.emplace_back(variable, value);
      SetEnvironmentVariableW(variable, folder_.Path().c_str());
    }
  }
  ~ChildrenTempFolder() {
    for (const auto &[variable, value] : saved_) {
      // An empty saved value stands for a variable that was not set, and a null pointer removes it
      // again.
      SetEnvironmentVariableW(variable, value.empty() ? nullptr : value.c_str());
    }
  }
  ChildrenTempFolder(const ChildrenTempFolder &) = delete;
  ChildrenTempFolder &operator=(const ChildrenTempFolder &) = delete;

private:
  TempFolder folder_;
  std::vector<std::pair<const wchar_t *, std::wstring>> saved_;
};
} // namespace

// `next` is the first case without an outcome. With five cases, a child that ends cases 0 and 1
// and dies in case 2 leaves `next` at 3, and the following child gets a file with cases 3 and 4.
CaseRuns RunCases(Scenario scenario, const std::vector<FaultCase> &cases,
                  const std::optional<ProcessCensus> &reference) {
  CaseRuns runs;
  const ChildrenTempFolder childrenTemp;
  std::size_t next = 0;
  // Created after the redirection, so this file and the children's output files lie in the
  // children's temp folder too.
  const std::wstring casesFile = TempFile(L"flc");
  while (next < cases.size()) {
    const std::size_t batchEnd = NeedsAFreshProcess(scenario) ? next + 1 : cases.size();
    {
      std::ofstream file(std::filesystem::path(casesFile), std::ios::trunc);
      for (std::size_t i = next; i < batchEnd; ++i) {
        file << cases[i].Text() << "\n";
      }
    }
    const ChildRun run = RunChild(L"--fault-cases " + Wide(NameOf(scenario)) + L" \"" + casesFile + L"\"");
    std::optional<ProcessCensus> census;
    std::string begun;
    const std::size_t before = next;
    for (const std::string &line : run.lines) {
      if (line.rfind("unready ", 0) == 0) {
        runs.problems.push_back(std::string(NameOf(scenario)) + ": " + line.substr(8));
      } else if (line.rfind("begin ", 0) == 0) {
        begun = line.substr(6);
      } else if (line.rfind("census ", 0) == 0) {
        census = CensusOf(line);
      } else if (line.rfind("end ", 0) == 0 && next < cases.size()) {
        std::istringstream words(line.substr(4));
        std::string caseText;
        std::string outcomeName;
        words >> caseText >> outcomeName;
        // Outcomes are matched to cases by position, not by the text in the line, so the child
        // must report in the file's order. An unknown outcome name counts as a crash.
        CaseOutcome outcome{cases[next], OutcomeNamed(outcomeName).value_or(Outcome::Crash), Rest(line, 3)};
        // The census must come before its case's `end` line, which uses it and clears it. Growth
        // turns only a good outcome into a leak; a bad one keeps its own name.
        if (reference && census && IsGood(outcome.outcome)) {
          const std::string growth = reference->GrowthTo(*census);
          if (!growth.empty()) {
            outcome.outcome = Outcome::Leak;
            outcome.detail += (outcome.detail.empty() ? "" : "; ") + growth + " beyond an ordinary run's";
          }
        }
        runs.outcomes.push_back(outcome);
        begun.clear();
        census.reset();
        ++next;
      }
    }
    if (!begun.empty() && next < cases.size()) {
      const bool hung = run.stopped;
      runs.outcomes.push_back({cases[next], hung ? Outcome::Hang : Outcome::Crash,
                               hung ? "no output for " + std::to_string(kSilenceLimit / 1000) + " s"
                                    : "the process ended with " + ExitText(run.exitCode)});
      ++next;
    }
    // Without this stop, a child that fails before its first case would be started again forever.
    if (next == before) {
      runs.problems.push_back(std::string(NameOf(scenario)) + ": a child ran no case (" +
                              (run.started ? "exit " + ExitText(run.exitCode) : std::string("not started")) + ")");
      break;
    }
  }
  DeleteFileW(casesFile.c_str());
  return runs;
}
