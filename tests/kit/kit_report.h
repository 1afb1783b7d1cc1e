#pragma once
// The kit's results: one line per program as it ends, the skipped cases with their reasons and the
// failed ones with their logs, a JUnit XML file, and the closing line "N passed, N failed, N skipped".

#include <string>
#include <vector>

enum class Outcome { Passed, Failed, Skipped };

struct CaseResult {
  std::wstring suite; // "<arch>.<program>", one JUnit test suite
  std::wstring name;  // the GoogleTest name, or the script's
  Outcome outcome = Outcome::Passed;
  double seconds = 0;
  std::wstring reason; // why skipped, or what failed in a line
  std::string output;  // what the case wrote, for a failure
};

std::wstring FullName(const CaseResult &result);

// Writes results\junit.xml and results\logs\<case>.txt for each failure; false when it cannot.
bool WriteJUnit(const std::wstring &resultsFolder, const std::vector<CaseResult> &results, double seconds);

// The summary, also written to results\summary.txt. Its last line is "N passed, N failed, N skipped".
std::wstring Summary(const std::vector<CaseResult> &results, const std::wstring &resultsFolder);

// A file name made of the case's name: letters, digits, '.', '-' and '_' only.
std::wstring LogFileName(const CaseResult &result);

std::string Utf8(const std::wstring &text);
