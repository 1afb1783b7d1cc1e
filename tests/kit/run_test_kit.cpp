// The test kit's runner, which run-tests.cmd starts from an elevated prompt:
//   run_test_kit.exe [--sample] [--filter=PATTERNS] [--jobs=N]
// Registers both component files, makes the folders and the common-controls 6 host copies the
// cases need, runs every case of both bitnesses' test programs in a process of its own (those
// that take the pointer, the display or the registry with nothing beside them), removes the
// registrations again (also when a case fails or the run is stopped with Ctrl+C), and writes
// results\junit.xml and results\summary.txt. Exits 0 when nothing failed, 1 when something did,
// 2 when the run could not start, 3 when it was stopped.
#include "tests/kit/kit_run.h"
#include "tests/kit/made_folders.h"
#include "tests/support/test_files.h"
#include "win/unique_handle.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

namespace {

// The manual-reset event that asks the run to end. wmain creates it before it installs the console
// handler, so the handler has an event to set. RunAll's loop and its worker threads poll it, and
// nothing resets it, so once set it is seen by every later wait.
HANDLE g_stop = nullptr;

// The system calls this on a thread of its own while cases may be running, so it only sets the
// event and leaves the ending to wmain and RunAll.
BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
    SetEvent(g_stop);
    return TRUE; // the runner ends its cases and removes the registrations itself
  }
  // Other events, such as logoff, go on to the next handler.
  return FALSE;
}

// The newline is joined on before the single fwrite, so a line is handed over in one piece even
// when RunAll's workers report at the same moment. The flush shows it at once when the output goes
// to a pipe or a file.
void Say(const std::wstring &text) {
  const std::string narrow = Utf8(text + L"\n");
  std::fwrite(narrow.data(), 1, narrow.size(), stdout);
  std::fflush(stdout);
}

// A token that cannot be opened or read counts as not elevated, so wmain then ends with 2 before
// it has made a folder or registered anything.
bool Elevated() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
    return false;
  }
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  const BOOL read = GetTokenInformation(token, TokenElevation, &elevation, sizeof(elevation), &size);
  CloseHandle(token);
  return read != FALSE && elevation.TokenIsElevated != 0;
}

int MachineDpi() {
  SetProcessDPIAware(); // else the system answers 96 for an unaware program
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

std::wstring FullPath(const std::wstring &path) {
  std::wstring full(MAX_PATH * 4, L'\0');
  // On success the call returns the length without the ending zero, so the resize cuts the buffer
  // to the path itself. A failure returns 0 and gives an empty string.
  full.resize(GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
  return full;
}

// Both component files, registered with the regsvr32 of their bitness for the run's length.
class Registrations {
public:
  explicit Registrations(const std::wstring &kit) : kit_(kit) {}
  // After wmain's own call to Remove this finds registered_ false and starts nothing.
  ~Registrations() { Remove(); }
  Registrations(const Registrations &) = delete;
  Registrations &operator=(const Registrations &) = delete;

  CaseResult Register() {
    // Set before the run and whatever its result: if one bitness registers and the other fails,
    // Remove must still undo the one that did.
    registered_ = true;
    return Run(L"", L"RegisterBothComponentFiles");
  }
  CaseResult Remove() {
    // Makes a second call, or one with no Register before it, a pass that starts no process.
    if (!registered_) {
      return {L"kit", L"RemoveBothRegistrations", Outcome::Passed, 0, L"", ""};
    }
    registered_ = false;
    return Run(L" /u", L"RemoveBothRegistrations");
  }

private:
  // Runs regsvr32 for both bitnesses even when the first fails, and gathers both into one result:
  // the seconds add up, and each failure adds its own sentence to the reason.
  CaseResult Run(const wchar_t *flag, const wchar_t *name) const {
    CaseResult result{L"kit", name, Outcome::Passed, 0, L"", ""};
    wchar_t system[MAX_PATH];
    wchar_t system32[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    // The variable system32 holds the folder of the 32-bit system programs, SysWOW64 on 64-bit
    // Windows, and so goes with x86 below.
    GetSystemWow64DirectoryW(system32, MAX_PATH);
    for (const auto &[regsvr32Folder, arch] : {std::pair<std::wstring, std::wstring>{system, L"x64"},
                                               std::pair<std::wstring, std::wstring>{system32, L"x86"}}) {
      std::wstring command = L"\"" + regsvr32Folder + L"\\regsvr32.exe\" /s";
      // The flag brings its own leading space, or is empty to register. Removing the x64 file from
      // C:\\kit gives: "C:\\Windows\\System32\\regsvr32.exe" /s /u "C:\\kit\\x64\\Vostrel.ocx".
      // The quotes keep paths with spaces whole.
      command.append(flag).append(L" \"").append(kit_).append(L"\\").append(arch).append(L"\\Vostrel.ocx\"");
      // Passes null where the script hosts' run passes the stop event: the removal also happens
      // after Ctrl+C, when that event is already set.
      const CaseProcessResult run = RunCaseProcess(command, kit_, {}, 60000, nullptr);
      result.seconds += run.seconds;
      if (!run.finished || run.exitCode != 0) {
        result.outcome = Outcome::Failed;
        result.reason += L"regsvr32" + std::wstring(flag) + L" of " + arch + L"\\Vostrel.ocx: " +
                         (run.started ? L"exit code " + std::to_wstring(run.exitCode) : run.problem) + L". ";
        result.output += run.output;
      }
    }
    return result;
  }

  std::wstring kit_;
  bool registered_ = false;
};

// Copies of the programs that run as a host with the common controls 6 manifest: the program
// beside <name>.exe.manifest, which the loader takes as its own.
std::wstring MakeCc6Hosts(const KitSettings &settings) {
  for (const wchar_t *arch : {L"x86", L"x64"}) {
    const std::wstring folder = settings.workFolder + L"\\cc6-host-" + arch;
    // The result is not looked at, as the folder may be there from an earlier run. If it could not
    // be made, the copy into it fails and is reported.
    CreateDirectoryW(folder.c_str(), nullptr);
    for (const wchar_t *program : {L"show_open_tests", L"dialog_tests"}) {
      const std::wstring from = settings.kitFolder + L"\\" + arch + L"\\" + program + L".exe";
      const std::wstring to = folder + L"\\" + program + L".exe";
      // FALSE lets the copy replace one left by an earlier run, so the hosts match the programs
      // now in the kit.
      if (!CopyFileW(from.c_str(), to.c_str(), FALSE) ||
          !CopyFileW((settings.kitFolder + L"\\" + arch + L"\\cc6_host.manifest").c_str(), (to + L".manifest").c_str(),
                     FALSE)) {
        return L"cannot copy " + from + L" beside its manifest, error " + std::to_wstring(GetLastError());
      }
    }
  }
  return L"";
}

// Both script hosts run once before the cases: the first run of each registers its own type
// library (under Wine, in a new prefix), which the installer tests would take for a package's
// leftover. On Windows it is registered already and this changes nothing.
CaseResult StartBothScriptHostsOnce(const KitSettings &settings) {
  CaseResult result{L"kit", L"StartBothScriptHostsOnce", Outcome::Passed, 0, L"", ""};
  const std::wstring script = settings.workFolder + L"\\nothing.vbs";
  const UniqueFileHandle file(
      CreateFileW(script.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  // 16 is the length of the text in bytes, its line end counted and the terminating zero left out.
  if (!file || WriteFile(file.get(), "WScript.Quit 0\r\n", 16, &written, nullptr) == FALSE) {
    return {L"kit", L"StartBothScriptHostsOnce", Outcome::Failed, 0, L"cannot write " + script, ""};
  }
  wchar_t system[MAX_PATH];
  wchar_t system32[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  GetSystemWow64DirectoryW(system32, MAX_PATH);
  for (const wchar_t *folder : {system, system32}) {
    std::wstring command = L"\"";
    command.append(folder).append(L"\\cscript.exe\" //nologo \"").append(script).append(L"\"");
    const CaseProcessResult run = RunCaseProcess(command, settings.workFolder, {}, 60000, settings.stopEvent);
    result.seconds += run.seconds;
    if (!run.finished || run.exitCode != 0) {
      result.outcome = Outcome::Failed;
      result.reason += command + L": " + (run.started ? L"exit code " + std::to_wstring(run.exitCode) : run.problem);
      result.output += run.output;
    }
  }
  return result;
}

struct Options {
  bool sample = false;
  std::wstring filter;
  // ParseOptions keeps this at 1 or more. With 0, RunAll would start no worker, and every case of
  // a batch would be dropped without a result.
  int jobs = 2;
};

// Fills options in place and stops at the first unknown argument, on which wmain ends with 2. An
// option given twice keeps its last value.
bool ParseOptions(int argc, wchar_t **argv, Options &options) {
  for (int i = 1; i < argc; ++i) {
    const std::wstring argument = argv[i];
    if (argument == L"--sample") {
      options.sample = true;
    } else if (argument.rfind(L"--filter=", 0) == 0) {
      // 9 is the length of "--filter=", as 7 below is that of "--jobs=".
      options.filter = argument.substr(9);
    } else if (argument.rfind(L"--jobs=", 0) == 0) {
      // _wtoi gives 0 for text without a number, so "--jobs=abc" runs one case at a time, as
      // "--jobs=0" and "--jobs=-3" do.
      options.jobs = std::max(1, _wtoi(argument.c_str() + 7));
    } else {
      Say(L"run-tests: unknown option " + argument +
          L"\nusage: run-tests.cmd [--sample] [--filter=PATTERNS] [--jobs=N]\n"
          L"  PATTERNS match <arch>.<program>.<Suite>.<Case>, ':' between them, '-' before those left out");
      return false;
    }
  }
  return true;
}

// Prints failures as they happen and stays silent on other outcomes. RunAll's workers call it too,
// so their lines come in the order the cases end, not in list order.
void Report(const CaseResult &result) {
  if (result.outcome == Outcome::Failed) {
    Say(L"FAILED  " + FullName(result) + L": " + result.reason);
  }
}

// Runs the cases in order: the ones that may run side by side on `jobs` threads, each one that
// runs alone when all before it have ended.
void RunAll(const std::vector<KitCase> &cases, const KitSettings &settings, int jobs,
            std::vector<CaseResult> &results) {
  // The first case not yet dealt with. Everything before it has ended, which is what lets a case
  // run alone.
  size_t next = 0;
  while (next < cases.size() && WaitForSingleObject(settings.stopEvent, 0) != WAIT_OBJECT_0) {
    // A case with a skip reason also takes this path, so it splits a batch just as one that runs
    // alone does.
    if (cases[next].alone || !cases[next].skipReason.empty()) {
      results.push_back(RunCase(cases[next], settings));
      Report(results.back());
      ++next;
      continue;
    }
    size_t end = next;
    // Finds the end of the run of cases that may go side by side. With five cases of which only
    // number 3 runs alone, the batches are 0 to 2 and then 4, with 3 between them.
    while (end < cases.size() && !cases[end].alone && cases[end].skipReason.empty()) {
      ++end;
    }
    // One slot per case, sized before the threads start. Each worker writes only the slot of the
    // index it took, so the vector needs no lock, and the results keep the list's order whichever
    // case ends first.
    std::vector<CaseResult> batch(end - next);
    std::atomic<size_t> taken{next};
    std::vector<std::thread> workers;
    workers.reserve(static_cast<size_t>(jobs));
    for (int i = 0; i < jobs; ++i) {
      workers.emplace_back([&] {
        // The atomic increment hands each index to one worker. From 10 to an end of 13 with two
        // workers, 10, 11 and 12 are run, then 13 and 14 send the workers home. The counter thus
        // passes the end, which is why next is set from end afterwards.
        for (size_t index = taken++; index < end; index = taken++) {
          if (WaitForSingleObject(settings.stopEvent, 0) == WAIT_OBJECT_0) {
            return;
          }
          batch[index - next] = RunCase(cases[index], settings);
          Report(batch[index - next]);
        }
      });
    }
    // The batch may be read, and a case that runs alone started, only after every worker has
    // ended.
    for (std::thread &worker : workers) {
      worker.join();
    }
    for (CaseResult &result : batch) {
      // A slot still without a suite was never filled, because the stop came before its case was
      // taken. It is left out of the results.
      if (!result.suite.empty()) {
        results.push_back(std::move(result));
      }
    }
    next = end;
  }
}

} // namespace

int wmain(int argc, wchar_t **argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    return 2;
  }
  const ULONGLONG started = GetTickCount64();
  KitSettings settings;
  // The runner sits in a folder directly below the kit's, so the kit is one level up.
  settings.kitFolder = FullPath(ProgramFolder() + L"\\..");
  settings.workFolder = settings.kitFolder + L"\\work";
  const std::wstring resultsFolder = settings.kitFolder + L"\\results";
  settings.dpi = MachineDpi();
  g_stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  settings.stopEvent = g_stop;
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);

  Say(L"NormDialog test kit in " + settings.kitFolder);
  if (!Elevated()) {
    Say(L"run-tests: start it from an elevated prompt (Run as administrator): it registers the control for "
        L"the machine and installs the packages.");
    return 2;
  }
  Say(L"The DPI tests run at this machine's DPI: " + std::to_wstring(settings.dpi) + L".");
  CreateDirectoryW(resultsFolder.c_str(), nullptr);
  CreateDirectoryW(settings.workFolder.c_str(), nullptr);

  std::vector<CaseResult> results;
  std::vector<KitCase> cases;
  for (const KitProgram &program : KitPrograms(settings.kitFolder)) {
    std::vector<KitCase> listed = ListProgramCases(program, settings, results);
    cases.insert(cases.end(), listed.begin(), listed.end());
  }
  const std::vector<KitCase> scripts = ScriptCases(settings);
  // The scripts go before the programs that change the registration.
  const auto registry =
      std::find_if(cases.begin(), cases.end(), [](const KitCase &c) { return c.program == L"registration_tests"; });
  // Without registration_tests in the list, registry is the end and the scripts go last.
  cases.insert(registry, scripts.begin(), scripts.end());
  // The sample is taken before the filter, so both options together run only the sampled cases
  // that match.
  if (options.sample) {
    cases = Sample(cases);
  }
  if (!options.filter.empty()) {
    std::erase_if(cases, [&](const KitCase &c) { return !MatchesFilter(c.suite + L"." + c.testName, options.filter); });
  }
  // Asked after the sample and the filter, so the folders are made only when a case that is left
  // and not skipped reads them.
  const bool needFolders = std::any_of(cases.begin(), cases.end(), [](const KitCase &c) {
    return c.skipReason.empty() && NeedsMadeFolders(c.program, c.testName);
  });
  Say(L"Running " + std::to_wstring(cases.size()) + L" cases, " + std::to_wstring(options.jobs) +
      L" at a time where they may run side by side.");

  results.push_back(StartBothScriptHostsOnce(settings));
  Report(results.back());
  Registrations registrations(settings.kitFolder);
  // A failure here, as in the other preparing steps, is recorded and the run goes on. It still
  // makes the exit code 1, or 3 after a stop.
  results.push_back(registrations.Register());
  Report(results.back());
  if (needFolders) {
    const ULONGLONG folderStart = GetTickCount64();
    const MadeFolders made = MakeOddFolders(settings.workFolder);
    results.push_back({L"kit", L"MakeTheFolders", made.made ? Outcome::Passed : Outcome::Failed,
                       static_cast<double>(GetTickCount64() - folderStart) / 1000.0, made.problem, ""});
    Report(results.back());
    Say(L"Made the folders in " + settings.workFolder + L"\\odd-folders" +
        (made.caseTwins ? L", with letter-case twins." : L", without letter-case twins: " + made.twinsNote + L"."));
    // Must come before RunAll, which decides by skipReason how to treat a case. Where both
    // conditions hold, the failed making is the reason given.
    for (KitCase &kitCase : cases) {
      if (!made.made && NeedsMadeFolders(kitCase.program, kitCase.testName)) {
        kitCase.skipReason = L"the folders could not be made (see kit.MakeTheFolders)";
      } else if (!made.caseTwins && NeedsCaseTwins(kitCase.program, kitCase.testName)) {
        kitCase.skipReason = made.twinsNote;
      }
    }
  }
  const std::wstring hostProblem = MakeCc6Hosts(settings);
  results.push_back({L"kit", L"MakeTheCommonControls6Hosts", hostProblem.empty() ? Outcome::Passed : Outcome::Failed, 0,
                     hostProblem, ""});
  Report(results.back());

  RunAll(cases, settings, options.jobs, results);
  // Read before the clean-up, so that a Ctrl+C during the removal does not mark a run whose cases
  // have ended as stopped.
  const bool stopped = WaitForSingleObject(g_stop, 0) == WAIT_OBJECT_0;
  // Called here and not left to the destructor, so that a failed removal gets into the report and
  // the exit code.
  results.push_back(registrations.Remove());
  Report(results.back());
  if (needFolders) {
    RemoveOddFolders(settings.workFolder);
  }

  const double seconds = static_cast<double>(GetTickCount64() - started) / 1000.0;
  if (!WriteJUnit(resultsFolder, results, seconds)) {
    Say(L"run-tests: cannot write " + resultsFolder + L"\\junit.xml");
    // Added before the summary and the exit code are worked out, so a report that could not be
    // written fails the run.
    results.push_back({L"kit", L"WriteTheJUnitFile", Outcome::Failed, 0, L"cannot write the file", ""});
  }
  wchar_t time[64];
  swprintf(time, 64, L"Ran for %.0f s.", seconds);
  if (stopped) {
    Say(L"Stopped: the cases after the last reported did not run.");
  }
  std::wstring summary = Summary(results, resultsFolder);
  // Needs a summary that is not empty, as pop_back on an empty string is undefined.
  summary.pop_back(); // Say ends the line
  Say(std::wstring(time) + summary);
  // A stop goes before failures: a stopped run returns 3 even when cases failed.
  if (stopped) {
    return 3;
  }
  // The kit's own steps count here like cases, while skipped cases do not make the run fail.
  return std::any_of(results.begin(), results.end(), [](const CaseResult &r) { return r.outcome == Outcome::Failed; })
             ? 1
             : 0;
}
