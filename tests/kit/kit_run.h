#pragma once
// The cases of the kit's programs: listed from the programs themselves, chosen, and each run in a
// process of its own.

#include "tests/kit/case_process.h"
#include "tests/kit/kit_cases.h"
#include "tests/kit/kit_report.h"

#include <windows.h>

#include <string>
#include <vector>

struct KitCase {
  std::wstring arch;
  std::wstring program;    // the program's name, without .exe
  std::wstring suite;      // "<arch>.<program>", "<arch>.<program>_in_cc6_host" or "<arch>.scripts"
  std::wstring testName;   // the GoogleTest name, or the script's file name
  std::wstring executable; // the program to start (the copy beside its manifest for the cc6 host)
  bool cc6 = false;
  bool script = false;
  bool alone = false;
  std::wstring skipReason; // set: not run, reported as skipped
};

struct KitSettings {
  std::wstring kitFolder;  // holding x86\ and x64\ (and run-tests.cmd)
  std::wstring workFolder; // made folders, host copies, scratch
  int dpi = 96;
  HANDLE stopEvent = nullptr;
};

// The cases a program lists (--gtest_list_tests); a failure to list is a failed case in results.
std::vector<KitCase> ListProgramCases(const KitProgram &program, const KitSettings &settings,
                                      std::vector<CaseResult> &results);

// The script hosts' runs, per bitness: the properties scripts under the message-box watcher and
// the ShowOpen script under the dialog's autopilot.
std::vector<KitCase> ScriptCases(const KitSettings &settings);

// The sample: one case of every program (its first that runs everywhere), a case that needs the
// made folders and one of the DPI's, as the build's suite runs it on every change.
std::vector<KitCase> Sample(const std::vector<KitCase> &cases);

// Runs one case to its result.
CaseResult RunCase(const KitCase &kitCase, const KitSettings &settings);
