#include "helpers/text_helpers.h"

#include "helpers/letter_case.h"
#include "helpers/runtime_error.h"

namespace {

// Position of the first delimiter at or after start, or text.size() when there is none.
class DelimiterSearch {
public:
  DelimiterSearch(std::wstring_view text, std::wstring_view delimiter, CompareMode mode) {
    if (mode == CompareMode::Text) {
      upperText_ = UpperCase(text);
      upperDelimiter_ = UpperCase(delimiter);
      text_ = upperText_;
      delimiter_ = upperDelimiter_;
    } else {
      text_ = text;
      delimiter_ = delimiter;
    }
  }

  std::size_t Next(std::size_t start) const {
    const std::size_t found = text_.find(delimiter_, start);
    return found == std::wstring_view::npos ? text_.size() : found;
  }

private:
  std::wstring upperText_;
  std::wstring upperDelimiter_;
  std::wstring_view text_;
  std::wstring_view delimiter_;
};

} // namespace

std::vector<std::wstring> SplitText(std::wstring_view text, std::wstring_view delimiter, std::int32_t limit,
                                    CompareMode compareMode) {
  std::vector<std::wstring> elements;
  if (delimiter.empty()) {
    // Searching for nothing would find it at every start without moving on.
    if (!text.empty() && limit != 0)
      elements.emplace_back(text);
  } else {
    const DelimiterSearch search(text, delimiter, compareMode);
    std::size_t start = 0;
    while (start < text.size() && static_cast<std::int64_t>(elements.size()) != limit) {
      const std::size_t end = search.Next(start);
      elements.emplace_back(text.substr(start, end - start));
      start = end + delimiter.size();
    }
  }
  if (elements.empty())
    throw RuntimeError::SubscriptOutOfRange();
  return elements;
}

std::wstring WithBackslash(std::wstring_view text) {
  std::wstring result(text);
  if (result.empty() || result.back() != L'\\')
    result.push_back(L'\\');
  return result;
}

std::wstring_view CutAtNul(std::wstring_view text) { return text.substr(0, text.find(L'\0')); }

std::wstring_view LastPathPartView(std::wstring_view text) {
  const std::size_t backslash = text.rfind(L'\\');
  if (backslash == std::wstring_view::npos)
    return {};
  return text.substr(backslash + 1);
}

std::wstring LastPathPart(std::wstring_view text) { return std::wstring(LastPathPartView(text)); }
