#include "tests/faults/child_protocol.h"

#include "tests/faults/fault_host.h"

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace {
// Written with WriteFile alone: the line must get out of a process that is going down.
void Say(const std::string &line) {
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::string Narrow(const wchar_t *text) {
  std::string narrow;
  for (; *text != 0; ++text) {
    narrow += *text < 0x80 ? static_cast<char>(*text) : '?';
  }
  return narrow;
}

std::string OneLine(std::string text) {
  for (char &c : text) {
    if (c == '\n' || c == '\r') {
      c = ' ';
    }
  }
  return text;
}

// The case running now, for the last words of a process that does not survive it.
std::string runningCase;

void EndRunning(const std::string &outcome) {
  Say("end " + runningCase + " " + outcome);
  TerminateProcess(GetCurrentProcess(), 3);
}

LONG WINAPI LastWords(EXCEPTION_POINTERS *exception) {
  char code[16];
  wsprintfA(code, "0x%08lX", exception->ExceptionRecord->ExceptionCode);
  EndRunning(std::string("crash exception ") + code);
  return EXCEPTION_EXECUTE_HANDLER;
}

void OnAbort(int) { EndRunning("crash abort()"); }

// Ends the process, as a hang, when a case takes longer than its time.
class Watchdog {
public:
  Watchdog() : thread_([this] { Watch(); }) {}
  ~Watchdog() {
    {
      const std::lock_guard<std::mutex> hold(lock_);
      stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  Watchdog(const Watchdog &) = delete;
  Watchdog &operator=(const Watchdog &) = delete;

  void Start(DWORD milliseconds) {
    const std::lock_guard<std::mutex> hold(lock_);
    deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    limit_ = milliseconds;
    armed_ = true;
    changed_.notify_all();
  }
  void Stop() {
    const std::lock_guard<std::mutex> hold(lock_);
    armed_ = false;
  }

private:
  void Watch() {
    std::unique_lock<std::mutex> hold(lock_);
    while (!stopping_) {
      if (armed_ && std::chrono::steady_clock::now() >= deadline_) {
        EndRunning("hang no end within " + std::to_string(limit_) + " ms");
      }
      changed_.wait_for(hold, std::chrono::milliseconds(100));
    }
  }

  std::mutex lock_;
  std::condition_variable changed_;
  bool stopping_ = false;
  bool armed_ = false;
  DWORD limit_ = 0;
  std::chrono::steady_clock::time_point deadline_;
  std::thread thread_;
};

void SayCensus() {
  const ProcessCensus census = ProcessCensus::Take();
  Say("census " + std::to_string(census.threads) + " " + std::to_string(census.windows) + " " +
      std::to_string(census.handles) + " " + std::to_string(census.gdiObjects) + " " +
      std::to_string(census.userObjects));
}

std::vector<FaultCase> ReadCases(const wchar_t *path) {
  std::vector<FaultCase> cases;
  std::ifstream file{std::filesystem::path(path)};
  std::string line;
  while (std::getline(file, line)) {
    if (const auto fault = FaultCase::Parse(line)) {
      cases.push_back(*fault);
    }
  }
  return cases;
}

int Child(Scenario scenario, bool counting, const wchar_t *casesFile) {
  Watchdog watchdog;
  // Each run of the call under test: an ordinary one takes a fraction of a second, and the
  // driver closes a dialog that stays within 12 s.
  constexpr DWORD kCaseLimit = 15000;
  FaultHost host(scenario, [&] { watchdog.Start(kCaseLimit); });
  runningCase = "prepare";
  watchdog.Start(4 * kCaseLimit);
  const std::string unready = host.Prepare();
  watchdog.Stop();
  if (!unready.empty()) {
    Say("unready " + OneLine(unready));
    return 1;
  }
  Say("ready");
  if (counting) {
    const std::vector<long> calls = host.CountCalls();
    watchdog.Stop();
    for (std::size_t point = 0; point < calls.size(); ++point) {
      if (calls[point] > 0) {
        Say("calls " + host.Points().Name(point) + " " + std::to_string(calls[point]));
      }
    }
    if (NeedsAFreshProcess(scenario)) {
      // What a case's process does after its case, for the census to compare with.
      const std::string next = host.NextOrdinaryCallDiffers();
      if (!next.empty()) {
        Say("unready " + OneLine(next));
        return 1;
      }
      SayCensus();
    }
    return 0;
  }
  for (const FaultCase &fault : ReadCases(casesFile)) {
    runningCase = fault.Text();
    Say("begin " + runningCase);
    const CaseOutcome outcome = host.Run(fault);
    watchdog.Stop();
    if (NeedsAFreshProcess(scenario)) {
      SayCensus();
    }
    Say("end " + runningCase + " " + NameOf(outcome.outcome) + " " + OneLine(outcome.detail));
    // What a bad case left may spoil the next ones: they go on in a fresh process.
    if (!IsGood(outcome.outcome)) {
      return 0;
    }
  }
  return 0;
}
} // namespace

int RunFaultChild(int argc, wchar_t **argv) {
  if (argc < 3) {
    return -1;
  }
  const std::wstring mode = argv[1];
  const bool counting = mode == L"--fault-count";
  if (!counting && !(mode == L"--fault-cases" && argc >= 4)) {
    return -1;
  }
  const auto scenario = ScenarioNamed(Narrow(argv[2]));
  if (!scenario) {
    Say("unready no scenario " + Narrow(argv[2]));
    return 2;
  }
  // No crash box, no debugger: a failing case ends the process and says so.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  SetUnhandledExceptionFilter(LastWords);
  std::signal(SIGABRT, OnAbort);
  try {
    return Child(*scenario, counting, counting ? nullptr : argv[3]);
  } catch (const std::exception &error) {
    Say("unready " + OneLine(error.what()));
    return 1;
  }
}
