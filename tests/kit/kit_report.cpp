/*
 * Turns the finished case results into files and text: a JUnit XML file with a log for each failed
 * case, and a plain summary. WriteJUnit and Summary each make their own pass over the results and
 * group them by suite in a std::map, so suites come out sorted by name and not in the order they
 * ran. Both take a log's name from LogFileName, which keeps the path printed in the summary equal
 * to the file written. Wide text becomes UTF-8 through Utf8 just before it is written, while a
 * case's captured output goes out as the bytes it came in.
 */
#include "tests/kit/kit_report.h"

#include "win/unique_handle.h"

#include <windows.h>

#include <cstdio>
#include <map>

namespace {

// Bytes from 0x80 up pass unchanged, so UTF-8 characters stay whole. The cast below matters for
// them: where char is signed they are negative and would otherwise count as control characters and
// become '?'.
std::string XmlEscaped(const std::string &text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
    case '&':
      escaped += "&amp;";
      break;
    case '<':
      escaped += "&lt;";
      break;
    case '>':
      escaped += "&gt;";
      break;
    case '"':
      escaped += "&quot;";
      break;
    default:
      // XML 1.0 holds no control characters but tab and the line ends.
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
        escaped += '?';
      } else {
        escaped += c;
      }
    }
  }
  return escaped;
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.3f", seconds);
  return text;
}

// Replaces an existing file. The folder must be there already, and a short write counts as
// failure; empty text gives an empty file and true.
bool WriteFileText(const std::wstring &path, const std::string &text) {
  const UniqueFileHandle file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  return file && WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != FALSE &&
         written == text.size();
}

struct Counts {
  int passed = 0;
  int failed = 0;
  int skipped = 0;
  double seconds = 0;
  // An outcome that is neither Passed nor Failed lands in skipped, so a new Outcome value would be
  // counted there.
  void Add(const CaseResult &result) {
    (result.outcome == Outcome::Passed ? passed : result.outcome == Outcome::Failed ? failed : skipped) += 1;
    seconds += result.seconds;
  }
  std::wstring Line() const {
    return std::to_wstring(passed) + L" passed, " + std::to_wstring(failed) + L" failed, " + std::to_wstring(skipped) +
           L" skipped";
  }
};

} // namespace

// The first call only measures and the second fills the string. Empty text measures as 0 and gives
// an empty string.
std::string Utf8(const std::wstring &text) {
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(size > 0 ? size : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size, nullptr, nullptr);
  return narrow;
}

std::wstring FullName(const CaseResult &result) { return result.suite + L"." + result.name; }

std::wstring LogFileName(const CaseResult &result) {
  std::wstring name = FullName(result);
  for (wchar_t &c : name) {
    const bool plain = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'.' ||
                       c == L'-' || c == L'_';
    if (!plain) {
      c = L'_';
    }
  }
  // The cut comes before the ending is added, so a name has at most 154 characters and keeps its
  // ".txt".
  return name.substr(0, 150) + L".txt";
}

bool WriteJUnit(const std::wstring &resultsFolder, const std::vector<CaseResult> &results, double seconds) {
  // The pointers lead into results, which must not change while the map is in use.
  std::map<std::wstring, std::vector<const CaseResult *>> suites;
  Counts all;
  for (const CaseResult &result : results) {
    suites[result.suite].push_back(&result);
    all.Add(result);
  }
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // The time is the caller's figure for the whole run, not the sum of the cases in all.seconds.
  xml += "<testsuites name=\"NormDialog test kit\" tests=\"" + std::to_string(results.size()) + "\" failures=\"" +
         std::to_string(all.failed) + "\" skipped=\"" + std::to_string(all.skipped) + "\" time=\"" + Seconds(seconds) +
         "\">\n";
  bool logsWritten = true;
  // Makes one level only, so resultsFolder must exist. The call also fails when logs is already
  // there, hence its result is not looked at.
  CreateDirectoryW((resultsFolder + L"\\logs").c_str(), nullptr);
  for (const auto &[suite, cases] : suites) {
    Counts counts;
    for (const CaseResult *result : cases) {
      counts.Add(*result);
    }
    xml += "  <testsuite name=\"" + XmlEscaped(Utf8(suite)) + "\" tests=\"" + std::to_string(cases.size()) +
           "\" failures=\"" + std::to_string(counts.failed) + "\" skipped=\"" + std::to_string(counts.skipped) +
           "\" time=\"" + Seconds(counts.seconds) + "\">\n";
    for (const CaseResult *result : cases) {
      xml += "    <testcase classname=\"" + XmlEscaped(Utf8(suite)) + "\" name=\"" + XmlEscaped(Utf8(result->name)) +
             "\" time=\"" + Seconds(result->seconds) + "\"";
      if (result->outcome == Outcome::Passed) {
        xml += "/>\n";
        continue;
      }
      if (result->outcome == Outcome::Skipped) {
        xml += ">\n      <skipped message=\"" + XmlEscaped(Utf8(result->reason)) + "\"/>\n    </testcase>\n";
        continue;
      }
      // The end of the output holds the failure; the whole of it goes to the log.
      const std::string &output = result->output;
      // For 20000 bytes of output the tail starts at byte 3616 and holds the last 16384.
      const std::string tail = output.size() > 16384 ? output.substr(output.size() - 16384) : output;
      xml += ">\n      <failure message=\"" + XmlEscaped(Utf8(result->reason)) + "\">" + XmlEscaped(tail) +
             "</failure>\n    </testcase>\n";
      // The write stands left of the &&, so a log that failed earlier does not keep the later ones
      // from being written.
      logsWritten = WriteFileText(resultsFolder + L"\\logs\\" + LogFileName(*result), output) && logsWritten;
    }
    xml += "  </testsuite>\n";
  }
  xml += "</testsuites>\n";
  return WriteFileText(resultsFolder + L"\\junit.xml", xml) && logsWritten;
}

std::wstring Summary(const std::vector<CaseResult> &results, const std::wstring &resultsFolder) {
  std::map<std::wstring, Counts> suites;
  std::map<std::wstring, std::vector<std::wstring>> skippedByReason;
  std::wstring failures;
  Counts all;
  for (const CaseResult &result : results) {
    suites[result.suite].Add(result);
    all.Add(result);
    if (result.outcome == Outcome::Skipped) {
      skippedByReason[result.reason].push_back(FullName(result));
    } else if (result.outcome == Outcome::Failed) {
      failures +=
          L"  " + FullName(result) + L": " + result.reason + L" (log: results\\logs\\" + LogFileName(result) + L")\n";
    }
  }
  std::wstring summary = L"\nPrograms:\n";
  for (const auto &[suite, counts] : suites) {
    wchar_t time[32];
    swprintf(time, 32, L" (%.1f s)", counts.seconds);
    summary += L"  " + suite + L": " + counts.Line() + time + L"\n";
  }
  for (const auto &[reason, names] : skippedByReason) {
    summary += L"Skipped, " + reason + L":\n";
    for (const std::wstring &name : names) {
      summary += L"  " + name + L"\n";
    }
  }
  if (!failures.empty()) {
    summary += L"Failed:\n" + failures;
  }
  // The kit's own steps are no program.
  const size_t programs = suites.size() - suites.count(L"kit");
  // Suites are counted, not cases: the three scripts of x86 add one, and a program's run in the
  // cc6 host counts beside its plain run.
  summary += std::to_wstring(programs) + L" programs and script runs, JUnit file " + resultsFolder + L"\\junit.xml\n";
  summary += all.Line() + L"\n";
  // The result is ignored: the caller gets the text even when the file cannot be written.
  WriteFileText(resultsFolder + L"\\summary.txt", Utf8(summary));
  return summary;
}
