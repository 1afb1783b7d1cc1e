#include "bench/huge_folder_child.h"

#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"
#include "win/module.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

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
  const ProgramRun program =
      RunProgram(L"\"" + ModuleFileName(nullptr) + L"\" " + arguments, static_cast<DWORD>(budgetSeconds * 1000));
  if (!program.started)
    throw std::runtime_error("cannot start a child of the benchmark");
  ChildRun run;
  run.finished = program.finished;
  run.exitCode = program.exitCode;
  run.seconds = program.seconds;
  run.output = program.output;
  run.values = ParseValues(run.output);
  return run;
}

void ReportValue(const char *name, double value) {
  std::printf("%s=%.9g\n", name, value);
  std::fflush(stdout);
}
