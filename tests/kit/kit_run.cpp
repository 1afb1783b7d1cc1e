/*
 * Lists the cases of the test programs and scripts, picks a sample of them, and runs one case at a
 * time in a child process. A case carries all that RunCase needs, so listing and running share no
 * other state than the settings. RunCase builds the command line and environment, and Judged turns
 * the way the process ended and what it printed into a CaseResult. A skipReason set while listing
 * makes RunCase return at once without starting anything. The alone flag is only set here; keeping
 * other cases away meanwhile is up to the caller.
 */
#include "tests/kit/kit_run.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace {

// Takes the bytes as UTF-8. With no flags set, invalid bytes do not make the conversion fail, so
// odd program output still gives a readable reason.
std::wstring Widened(const std::string &text) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size > 0 ? size : 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

// Nothing inside is escaped: the text must hold no quote and must not end in a backslash, which
// would swallow the closing quote when the command line is split.
std::wstring Quoted(const std::wstring &text) { return L"\"" + text + L"\""; }

bool Exists(const std::wstring &path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::wstring ArchFolder(const KitSettings &settings, const std::wstring &arch) {
  return settings.kitFolder + L"\\" + arch;
}

Environment CaseEnvironment(const KitCase &kitCase, const KitSettings &settings) {
  Environment set = {{L"NORMDIALOG_TEST_FILES", ArchFolder(settings, kitCase.arch) + L";" + settings.workFolder},
                     {L"NORMDIALOG_EXPECTED_DPI", std::to_wstring(settings.dpi)}};
  if (kitCase.cc6) {
    set.emplace_back(L"NORMDIALOG_HOST_MANIFEST", L"cc6");
  }
  return set;
}

// Milliseconds. Judged divides by 1000 for its message, so 180000 reads as "180 s".
DWORD TimeLimit(const KitCase &kitCase) {
  if (kitCase.program == L"installer_package_tests") {
    return 300000;
  }
  return kitCase.program == L"registration_tests" ? 180000 : 120000;
}

// The last line with text; the script hosts end with "N passed, M failed".
std::string LastLine(const std::string &output) {
  std::istringstream lines(output);
  std::string line;
  std::string last;
  while (std::getline(lines, line)) {
    if (line.find_first_not_of(" \t") != std::string::npos) {
      last = line;
    }
  }
  return last;
}

// A GoogleTest case's skip message: the lines after "Skipped" up to the "[  SKIPPED ]" line.
std::wstring SkipMessage(const std::string &output) {
  const size_t skipped = output.find("Skipped\n");
  const size_t end = output.find("[  SKIPPED ]");
  // Without both markers in this order there is no message to cut out. Once the order holds, the
  // markers cannot overlap, so the length computed below does not go under zero.
  if (skipped == std::string::npos || end == std::string::npos || end < skipped) {
    return L"skipped by the test";
  }
  // The 8 is the length of "Skipped\n". With "Skipped\nno second monitor\n[  SKIPPED ]" the end is
  // at 26, so 18 characters are taken; their line end becomes a space and is trimmed.
  std::string message = output.substr(skipped + 8, end - skipped - 8);
  std::replace(message.begin(), message.end(), '\n', ' ');
  while (!message.empty() && message.back() == ' ') {
    message.pop_back();
  }
  return Widened(message);
}

// Starts from Failed, so a branch that only sets a reason leaves a failure. The order matters: the
// exit code is looked at only once the process is known to have started and ended by itself.
CaseResult Judged(const KitCase &kitCase, const CaseProcessResult &run) {
  CaseResult result{kitCase.suite, kitCase.testName, Outcome::Failed, run.seconds, L"", run.output};
  if (!run.started) {
    result.reason = L"did not start: " + run.problem;
  } else if (run.stopped) {
    result.reason = L"stopped with the run";
  } else if (!run.finished) {
    result.reason = L"did not end within " + std::to_wstring(TimeLimit(kitCase) / 1000) + L" s";
  } else if (kitCase.script) {
    // cscript ends with 0 even when the script died, so the summary line decides.
    const std::string last = LastLine(run.output);
    int passed = 0;
    int failed = -1;
    const bool summary = std::sscanf(last.c_str(), "%d passed, %d failed", &passed, &failed) == 2;
    // All four must hold. A script that reports "0 passed, 0 failed" has checked nothing and
    // counts as failed.
    if (run.exitCode == 0 && summary && failed == 0 && passed > 0) {
      result.outcome = Outcome::Passed;
    } else {
      result.reason = summary ? Widened(last) + L", exit code " + std::to_wstring(run.exitCode)
                              : L"ended without its summary line (an uncaught error?)";
    }
  } else if (run.exitCode != 0) {
    // Comes before the search for a skip, so a case that skips but then ends with an error is
    // still a failure.
    result.reason = L"exit code " + std::to_wstring(run.exitCode);
  } else if (run.output.find("[  SKIPPED ]") != std::string::npos) {
    // GoogleTest ends with code 0 for a skipped case too, and its PASSED line then counts 0 tests.
    // Checked after the next branch, a skip would be reported as having run no test.
    result.outcome = Outcome::Skipped;
    result.reason = SkipMessage(run.output);
  } else if (run.output.find("[  PASSED  ] 1 test") == std::string::npos) {
    result.reason = L"ran no test (its name did not match)";
  } else {
    result.outcome = Outcome::Passed;
  }
  if (result.outcome != Outcome::Failed) {
    // Only failures get a log, so the output of the others is not carried along.
    result.output.clear();
  }
  return result;
}

} // namespace

std::vector<KitCase> ListProgramCases(const KitProgram &program, const KitSettings &settings,
                                      std::vector<CaseResult> &results) {
  const std::wstring executable = ArchFolder(settings, program.arch) + L"\\" + program.name + L".exe";
  const std::wstring suite = program.arch + L"." + program.name;
  const CaseProcessResult listing =
      Exists(executable) ? RunCaseProcess(Quoted(executable) + L" --gtest_list_tests",
                                          ArchFolder(settings, program.arch), {}, 120000, settings.stopEvent)
                         : CaseProcessResult{};
  if (!listing.finished || listing.exitCode != 0) {
    // A listing failure becomes a result of its own, so a program that is missing or broken shows
    // up as failed and not as a program without cases.
    results.push_back({suite, L"(listing its cases)", Outcome::Failed, listing.seconds,
                       Exists(executable) ? L"--gtest_list_tests failed" : L"no such program: " + executable,
                       listing.output});
    return {};
  }
  std::vector<KitCase> cases;
  std::istringstream lines(listing.output);
  std::string line;
  std::wstring group;
  while (std::getline(lines, line)) {
    // Without the mark, find gives npos and the line stays whole. "  Fits/0  # GetParam() = 4"
    // becomes "  Fits/0".
    const std::string text = line.substr(0, line.find("  #")); // parameters are shown after "  # "
    if (text.empty() || text.rfind("Running main()", 0) == 0) {
      continue;
    }
    // GoogleTest prints a suite at the left edge with its dot, as "Sizes.", and its cases indented
    // below. The group is kept until the next such line, so "  Fits" becomes "Sizes.Fits".
    if (text[0] != ' ') {
      group = Widened(text);
      continue;
    }
    std::wstring name = group + Widened(text.substr(text.find_first_not_of(' ')));
    name.erase(name.find_last_not_of(L' ') + 1);
    KitCase kitCase;
    kitCase.arch = program.arch;
    kitCase.program = program.name;
    kitCase.suite = suite;
    kitCase.testName = name;
    kitCase.executable = executable;
    kitCase.alone = RunsAlone(program.name, name);
    kitCase.skipReason = CannotRunReason(program.name, name);
    cases.push_back(kitCase);
    if (!program.cc6Filter.empty() && MatchesFilter(name, program.cc6Filter)) {
      // Copied after alone and skipReason are set, so the run in the host keeps both. The suite
      // must differ, since suite and test name together identify a case.
      KitCase inHost = kitCase;
      inHost.cc6 = true;
      inHost.suite = suite + L"_in_cc6_host";
      inHost.executable = settings.workFolder + L"\\cc6-host-" + program.arch + L"\\" + program.name + L".exe";
      cases.push_back(inHost);
    }
  }
  // The cases in the host with the manifest run after the plain ones, as a program of their own.
  std::stable_partition(cases.begin(), cases.end(), [](const KitCase &c) { return !c.cc6; });
  return cases;
}

// Six cases, three scripts for each bitness, listed without looking whether the files exist.
std::vector<KitCase> ScriptCases(const KitSettings &settings) {
  std::vector<KitCase> cases;
  for (const wchar_t *arch : {L"x86", L"x64"}) {
    for (const wchar_t *script : {L"properties.vbs", L"properties.js", L"show_open_flow.vbs"}) {
      KitCase kitCase;
      kitCase.arch = arch;
      kitCase.program = L"scripts";
      kitCase.suite = std::wstring(arch) + L".scripts";
      kitCase.testName = script;
      kitCase.script = true;
      kitCase.alone = true; // they use the registered control, as the registry's tests change it
      // For a script this is the file handed to cscript.exe, not a program that RunCase starts
      // directly.
      kitCase.executable = ArchFolder(settings, arch) + L"\\scripts\\" + script;
      cases.push_back(kitCase);
    }
  }
  return cases;
}

std::vector<KitCase> Sample(const std::vector<KitCase> &cases) {
  std::vector<KitCase> sample;
  std::set<std::wstring> suites;
  // Adds the first match even when it is in the sample already or has a skipReason. Doubles are
  // removed at the end, and a skipped one is reported as such.
  const auto take = [&](const auto &wanted) {
    const auto found = std::find_if(cases.begin(), cases.end(), wanted);
    if (found != cases.end()) {
      sample.push_back(*found);
    }
  };
  for (const KitCase &kitCase : cases) {
    // The insert must come last: it marks the suite as served, and a case ruled out by the tests
    // before it must not use up that place.
    if (kitCase.skipReason.empty() && !NeedsMadeFolders(kitCase.program, kitCase.testName) &&
        suites.insert(kitCase.suite).second) {
      sample.push_back(kitCase);
    }
  }
  // Names ending in a dot or a space, made through \\?\ paths; and the window at the machine's DPI.
  take([](const KitCase &c) {
    return c.arch == L"x64" && !c.cc6 && c.testName.find(L"NamesEndingInADotOrASpace") != std::wstring::npos;
  });
  take([](const KitCase &c) { return c.arch == L"x64" && !c.cc6 && c.testName.rfind(L"DialogAtAnyDpi.", 0) == 0; });
  // listing_host_tests has no case without the made folders: its first.
  take([](const KitCase &c) { return c.arch == L"x64" && c.program == L"listing_host_tests"; });
  // Puts the sample back in the order of the full list. It also brings doubles side by side, which
  // std::unique below needs, as it compares neighbours only.
  std::stable_sort(sample.begin(), sample.end(), [&](const KitCase &a, const KitCase &b) {
    const auto index = [&](const KitCase &c) {
      return std::find_if(cases.begin(), cases.end(),
                          [&](const KitCase &x) { return x.suite == c.suite && x.testName == c.testName; }) -
             cases.begin();
    };
    return index(a) < index(b);
  });
  sample.erase(
      std::unique(sample.begin(), sample.end(),
                  [](const KitCase &a, const KitCase &b) { return a.suite == b.suite && a.testName == b.testName; }),
      sample.end());
  return sample;
}

CaseResult RunCase(const KitCase &kitCase, const KitSettings &settings) {
  if (!kitCase.skipReason.empty()) {
    return {kitCase.suite, kitCase.testName, Outcome::Skipped, 0, kitCase.skipReason, ""};
  }
  std::wstring commandLine;
  std::wstring folder = ArchFolder(settings, kitCase.arch);
  if (kitCase.script) {
    const std::wstring log = settings.workFolder + L"\\" + kitCase.arch + L"-" + kitCase.testName + L".boxes.log";
    // A log left from an earlier run must not be taken for this run's message boxes.
    DeleteFileW(log.c_str());
    // This script needs a folder with two files to pick from. They are made anew each time, empty,
    // and closed at once so that no handle of the runner holds them.
    if (kitCase.testName == L"show_open_flow.vbs") {
      const std::wstring pick = settings.workFolder + L"\\pick";
      CreateDirectoryW(pick.c_str(), nullptr);
      for (const wchar_t *name : {L"\\a.txt", L"\\b.txt"}) {
        CloseHandle(CreateFileW((pick + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
      }
      commandLine = Quoted(folder + L"\\dialog_autopilot.exe") + L" -- cscript.exe //nologo " +
                    Quoted(kitCase.executable) + L" " + Quoted(pick);
    } else {
      // The log's path is given twice: first to the watcher, then to the script as its own
      // argument, so both speak of the same file.
      commandLine = Quoted(folder + L"\\watch_message_boxes.exe") + L" " + Quoted(log) + L" cscript.exe //nologo " +
                    Quoted(kitCase.executable) + L" " + Quoted(log) + L" " +
                    (kitCase.arch == L"x64" ? L"AMD64" : L"x86");
    }
  } else {
    commandLine = Quoted(kitCase.executable) + L" --gtest_filter=" + Quoted(kitCase.testName);
    if (kitCase.cc6) {
      // Only the current folder changes. NORMDIALOG_TEST_FILES still names the bitness folder
      // first, so files kept there can be found.
      folder = settings.workFolder;
    }
  }
  const Environment environment = CaseEnvironment(kitCase, settings);
  CaseProcessResult run = RunCaseProcess(commandLine, folder, environment, TimeLimit(kitCase), settings.stopEvent);
  // Now and then Wine fails to start a program at all: CreateProcessW fails, or the program ends
  // with code 1 and not a word. A program that ran always says something, so such a run is made
  // once more.
  if (!run.started || (run.finished && run.exitCode == 1 && run.output.empty())) {
    Sleep(1000);
    // The second run replaces the first whole, with a fresh time limit. Its outcome stands, and
    // its seconds leave out the first try and the pause.
    run = RunCaseProcess(commandLine, folder, environment, TimeLimit(kitCase), settings.stopEvent);
  }
  return Judged(kitCase, run);
}
