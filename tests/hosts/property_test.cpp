// The control's properties as a host sees them, early-bound through the generated interface and
// late-bound through IDispatch: values read back, the setters' checks and their message boxes,
// and the error of FileNameArray.
#include "tests/hosts/control_host.h"
#include "tests/hosts/message_box_watcher.h"
#include "tests/hosts/ocx_module.h"
#include "tests/hosts/scratch_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
const std::wstring kNotAFolder = L"Not a valid Directory";
const std::wstring kNotAFilter = L"Filter must be in the form (e. g.) : All Files (*.*)|*.*";
const std::wstring kOddFilter = L"Filter has an odd number of elements";
constexpr HRESULT kSubscriptOutOfRange = static_cast<HRESULT>(0x800A0009);

class PropertyTest : public testing::TestWithParam<Binding> {
protected:
  void SetUp() override {
    ASSERT_EQ(apartment_.Result(), S_OK);
    host_ = ControlHost::Make(GetParam(), ocx_.CreateControl());
  }

  // The boxes shown since the last call must be these, each with the text alone, OK, no icon and
  // the caption "Vostrel".
  void ExpectBoxes(const std::vector<std::wstring> &expected) {
    std::vector<std::wstring> texts;
    for (const SeenMessageBox &box : boxes_.Take()) {
      texts.push_back(box.Describe());
    }
    EXPECT_EQ(texts, expected);
  }

  ComApartment apartment_;
  OcxModule ocx_;
  MessageBoxWatcher boxes_;
  std::unique_ptr<ControlHost> host_;
};

struct FilterCase {
  const wchar_t *value;
  const std::wstring *message; // null when the value is accepted
};

const FilterCase kFilterCases[] = {
    {L"All Files (*.*)|*.*", nullptr},
    {L"Text Files|*.txt|All Files|*.*", nullptr},
    {L"Text|*.txt|", nullptr}, // a final "|" adds no element
    {L"A||B|*.b", nullptr},    // an empty pattern is not checked
    {L"*.txt", &kNotAFilter},
    {L"", &kNotAFilter},
    {L"Text|*.txt|All", &kOddFilter},
    {L"|", &kOddFilter},
    {L"A||B|", &kOddFilter},
};

TEST_P(PropertyTest, FilterAcceptsPairsAndRejectsOtherTextsWithItsMessageKeepingTheEarlierFilter) {
  for (const FilterCase &filterCase : kFilterCases) {
    SCOPED_TRACE(testing::Message() << "Filter = \"" << testing::PrintToString(std::wstring(filterCase.value)) << "\"");
    const std::wstring earlier = L"Earlier|*.earlier";
    ASSERT_EQ(host_->PutText(L"Filter", earlier), S_OK);
    ExpectBoxes({});

    EXPECT_EQ(host_->PutText(L"Filter", filterCase.value), S_OK) << "a rejected value is no error for the host";
    if (filterCase.message == nullptr) {
      ExpectBoxes({});
      EXPECT_EQ(host_->GetText(L"Filter"), filterCase.value);
    } else {
      ExpectBoxes({*filterCase.message});
      EXPECT_EQ(host_->GetText(L"Filter"), earlier);
    }
  }
}

TEST_P(PropertyTest, FilterLeavesFilterIndexAsTheHostSetIt) {
  ASSERT_EQ(host_->PutLong(L"FilterIndex", 5), S_OK);
  ASSERT_EQ(host_->PutText(L"Filter", L"Text Files|*.txt|All Files|*.*"), S_OK);
  EXPECT_EQ(host_->GetLong(L"FilterIndex"), 5) << "FilterIndex may point past the last filter until a dialog loads";
  ASSERT_EQ(host_->PutText(L"Filter", L"Text|*.txt|All"), S_OK);
  EXPECT_EQ(host_->GetLong(L"FilterIndex"), 5);
  ExpectBoxes({kOddFilter});
}

struct InitDirCase {
  const char *what;
  std::wstring value;
  std::wstring readBack; // empty when the value is rejected
};

TEST_P(PropertyTest, InitDirTakesWhatTheFileSystemFindsInProperCaseAndRejectsTheRest) {
  const ScratchTree tree;
  const std::wstring upper = tree.UpperCasePath();   // C:\VOSTREL HOSTS <n>
  const std::wstring proper = tree.ProperCasePath(); // C:\vostrel Hosts <n>
  const InitDirCase cases[] = {
      {"a system folder in lower case", L"c:\\windows", L"C:\\windows"},
      {"a folder in upper case", upper + L"\\SUB FOLDER", proper + L"\\sub Folder"},
      {"a folder with a trailing backslash", upper + L"\\SUB FOLDER\\", proper + L"\\sub Folder\\"},
      {"a drive root", L"c:\\", L"C:\\"},
      {"an existing file", upper + L"\\NOTES.TXT", proper + L"\\notes.txt"},
      {"a wildcard that matches", upper + L"\\*.TXT", proper + L"\\*.txt"},
      {"a folder that does not exist", upper + L"\\MISSING FOLDER", L""},
      {"a file in a folder that does not exist", upper + L"\\MISSING FOLDER\\NOTES.TXT", L""},
      {"a wildcard that matches nothing", upper + L"\\*.NONE", L""},
      // The system's calls would see only the text before the NUL, an existing folder.
      {"an existing folder, a NUL and more", upper + std::wstring(L"\\SUB FOLDER\0..\\..\\WINDOWS", 25), L""},
      {"an existing folder and a NUL", std::wstring(L"C:\\WINDOWS\0", 11), L""},
  };
  const std::wstring earlier = L"C:\\windows";
  for (const InitDirCase &initDirCase : cases) {
    SCOPED_TRACE(initDirCase.what);
    ASSERT_EQ(host_->PutText(L"InitDir", L"C:\\WINDOWS"), S_OK);
    ASSERT_EQ(host_->GetText(L"InitDir"), earlier);

    EXPECT_EQ(host_->PutText(L"InitDir", initDirCase.value), S_OK) << "a rejected value is no error for the host";
    if (initDirCase.readBack.empty()) {
      ExpectBoxes({kNotAFolder});
      EXPECT_EQ(host_->GetText(L"InitDir"), earlier);
    } else {
      ExpectBoxes({});
      EXPECT_EQ(host_->GetText(L"InitDir"), initDirCase.readBack);
    }
  }
}

TEST_P(PropertyTest, NumbersTruthValuesAndCaptionReadBackWhatWasSet) {
  struct NumberCase {
    const wchar_t *name;
    LONG value;
  };
  const NumberCase numbers[] = {
      {L"DialogX", -300},  {L"DialogY", -300},   {L"DialogX", 0x7FFFFFFF}, {L"DialogY", -0x7FFFFFFF - 1},
      {L"FilterIndex", 5}, {L"FilterIndex", -1},
  };
  for (const NumberCase &number : numbers) {
    SCOPED_TRACE(testing::Message() << testing::PrintToString(std::wstring(number.name)) << " = " << number.value);
    EXPECT_EQ(host_->PutLong(number.name, number.value), S_OK);
    EXPECT_EQ(host_->GetLong(number.name), number.value);
  }
  // Any non-zero value counts as true and is kept as given.
  for (const VARIANT_BOOL truth : {VARIANT_TRUE, VARIANT_FALSE, static_cast<VARIANT_BOOL>(1)}) {
    SCOPED_TRACE(testing::Message() << "DirectoriesOnly = " << truth);
    EXPECT_EQ(host_->PutBool(L"DirectoriesOnly", truth), S_OK);
    EXPECT_EQ(host_->GetBool(L"DirectoriesOnly"), truth);
  }
  // A caption is kept whole, a NUL inside too; the title bar shows the text up to the NUL.
  for (const std::wstring &caption :
       {std::wstring(L"Pick a file"), std::wstring(), std::wstring(L"NormDialog"), std::wstring(L"Pick\0files", 10)}) {
    SCOPED_TRACE(testing::Message() << "DialogCaption = " << testing::PrintToString(caption));
    EXPECT_EQ(host_->PutText(L"DialogCaption", caption), S_OK);
    EXPECT_EQ(host_->GetText(L"DialogCaption"), caption);
  }
  ExpectBoxes({});
}

TEST_P(PropertyTest, ResultsBeforeAnyDialogAreNoneAndFileNameArrayFailsWithSubscriptOutOfRange) {
  EXPECT_EQ(host_->GetLong(L"FileCount"), 0);
  EXPECT_EQ(host_->GetBool(L"Cancelled"), VARIANT_FALSE);

  const Reading reading = host_->Get(L"FileNameArray");
  if (GetParam() == Binding::Late) {
    EXPECT_EQ(reading.result, DISP_E_EXCEPTION) << HresultText(reading.result);
  } else {
    EXPECT_EQ(reading.result, kSubscriptOutOfRange) << HresultText(reading.result);
  }
  EXPECT_EQ(reading.errorCode, kSubscriptOutOfRange) << HresultText(reading.errorCode);
  EXPECT_EQ(reading.description, L"Subscript out of range") << "the host gets the error's description";
  EXPECT_EQ(reading.value->vt, VT_EMPTY) << "no array comes with the error";

  EXPECT_EQ(host_->GetLong(L"FileCount"), 0) << "the failed read changes nothing";
  EXPECT_EQ(host_->Get(L"FileNameArray").errorCode, kSubscriptOutOfRange) << "and fails again the same way";
  ExpectBoxes({});
}

INSTANTIATE_TEST_SUITE_P(Hosts, PropertyTest, testing::Values(Binding::Early, Binding::Late),
                         testing::PrintToStringParamName());
} // namespace
