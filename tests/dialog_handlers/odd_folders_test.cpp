// Folders as they are in the wild: names that differ only in letter case, names that end in a dot
// or a space, and paths far beyond MAX_PATH. Every path the dialog hands out must open the entry
// the user chose.
#include "tests/dialog_handlers/show_open_fixture.h"
#include "tests/support/test_files.h"
#include "win/unique_handle.h"

#include "helpers/letter_case.h"
#include "helpers/proper_case.h"

#include <algorithm>
#include <functional>
#include <set>

namespace {

// The content of the file a path opens, or a note that it opens nothing.
std::string ContentOf(const std::wstring &path) {
  const UniqueFileHandle file(
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) {
    return "(cannot open, error " + std::to_string(GetLastError()) + ")";
  }
  char buffer[64]{};
  DWORD read = 0;
  ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr);
  return std::string(buffer, read);
}

class OddFoldersTest : public ShowOpenTest {};

TEST_F(OddFoldersTest, NamesDifferingOnlyInLetterCaseAreTwoEntriesAndEachPathOpensItsOwn) {
  PutText(&_NormDialog::put_InitDir, OddFolder(L"twins"));
  std::vector<std::wstring> shown;
  ShowOpen({
      Do([&](const DialogWindows &w) {
        shown = ItemTexts(w.LV);
        ClickItem(w.LV, 2);
      }),
      Do([](const DialogWindows &w) { ClickItem(w.LV, 3, MK_CONTROL); }),
      Do([](const DialogWindows &w) { PressButton(w.cmdOpen); }),
  });
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"Case", L"Case", L"A.txt", L"A.txt"})) << "the list shows proper case";
  const DialogResults results = Results();
  ASSERT_EQ(results.files.size(), 2u);
  EXPECT_NE(results.files[0], results.files[1]);
  EXPECT_EQ((std::set<std::string>{ContentOf(results.files[0]), ContentOf(results.files[1])}),
            (std::set<std::string>{"lower", "upper"}));
}

TEST_F(OddFoldersTest, FoldersDifferingOnlyInLetterCaseEachListTheirOwnEntries) {
  PutText(&_NormDialog::put_InitDir, OddFolder(L"twins"));
  std::vector<std::wstring> inside[2];
  ShowOpen({
      Do([](const DialogWindows &w) { DoubleClickItem(w.LV, 0); }),
      Do([&](const DialogWindows &w) {
        inside[0] = ItemTexts(w.LV);
        PressButton(w.cmdBack);
      }),
      Do([](const DialogWindows &w) { DoubleClickItem(w.LV, 1); }),
      Do([&](const DialogWindows &w) {
        inside[1] = ItemTexts(w.LV);
        PressButton(w.cmdCanc);
      }),
  });
  EXPECT_EQ((std::set<std::vector<std::wstring>>{inside[0], inside[1]}),
            (std::set<std::vector<std::wstring>>{{L"Inner-lower.txt"}, {L"Inner-upper.txt"}}));
}

TEST_F(OddFoldersTest, NamesEndingInADotOrASpaceAreHandedOutInAFormThatOpensThem) {
  PutText(&_NormDialog::put_InitDir, OddFolder(L"ends"));
  std::vector<std::wstring> shown;
  ShowOpen({
      Do([&](const DialogWindows &w) {
        shown = ItemTexts(w.LV);
        ClickItem(w.LV, PositionOf(w.LV, L"Dot."));
      }),
      Do([](const DialogWindows &w) { ClickItem(w.LV, PositionOf(w.LV, L"Space "), MK_CONTROL); }),
      Do([](const DialogWindows &w) { PressButton(w.cmdOpen); }),
  });
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"Folder.", L"Dot.", L"Space "}));
  const DialogResults results = Results();
  ASSERT_EQ(results.files.size(), 2u);
  for (const std::wstring &path : results.files) {
    EXPECT_TRUE(path.starts_with(L"\\\\?\\")) << "the ordinary form would drop the dot or space";
  }
  EXPECT_EQ(ContentOf(results.files[0]), "dot");
  EXPECT_EQ(ContentOf(results.files[1]), "space");

  // Inside a folder whose name ends in a dot.
  ShowOpen({
      Do([](const DialogWindows &w) { DoubleClickItem(w.LV, PositionOf(w.LV, L"Folder.")); }),
      Do([](const DialogWindows &w) { ClickItem(w.LV, PositionOf(w.LV, L"Inside.txt")); }),
      Do([](const DialogWindows &w) { PressButton(w.cmdOpen); }),
  });
  const DialogResults inner = Results();
  ASSERT_EQ(inner.files.size(), 1u);
  EXPECT_EQ(ContentOf(inner.files[0]), "inside");
}

// A path of about 1,000 characters: set as InitDir, listed, navigated and handed back whole.
TEST_F(OddFoldersTest, APathOfAThousandCharactersIsListedNavigatedAndReturned) {
  std::wstring deep = folder_.Path();
  while (deep.size() < 1000) {
    deep += L"\\" + std::wstring(200, L'd');
    ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + deep).c_str(), nullptr));
  }
  ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + deep + L"\\next").c_str(), nullptr));
  {
    const UniqueFileHandle file(CreateFileW((L"\\\\?\\" + deep + L"\\next\\inner.txt").c_str(), GENERIC_WRITE, 0,
                                            nullptr, CREATE_NEW, 0, nullptr));
    ASSERT_TRUE(file);
    DWORD written = 0;
    WriteFile(file.get(), "inner", 5, &written, nullptr);
  }

  PutText(&_NormDialog::put_InitDir, deep);
  ASSERT_EQ(GetText(&_NormDialog::get_InitDir), ProperCase(deep)) << "the folder test finds the long folder";
  std::vector<std::wstring> top;
  std::vector<std::wstring> inside;
  ShowOpen({
      Do([&](const DialogWindows &w) {
        top = ItemTexts(w.LV);
        DoubleClickItem(w.LV, PositionOf(w.LV, L"Next"));
      }),
      Do([&](const DialogWindows &w) {
        inside = ItemTexts(w.LV);
        ClickItem(w.LV, PositionOf(w.LV, L"Inner.txt"));
      }),
      Do([](const DialogWindows &w) { PressButton(w.cmdOpen); }),
  });
  EXPECT_EQ(top, std::vector<std::wstring>{L"Next"});
  EXPECT_EQ(inside, std::vector<std::wstring>{L"Inner.txt"});
  const std::wstring expected = deep + L"\\next\\inner.txt";
  EXPECT_EQ(Results().files, std::vector<std::wstring>{expected}) << "handed out in the ordinary form";
  EXPECT_EQ(ContentOf(L"\\\\?\\" + expected), "inner");
}

} // namespace

namespace {
// Docs and docs side by side (and Docs\inner): the folder the host or the user names is the one
// listed, whichever way it is named, and every path handed out is as the disk holds it.
struct NamedTwinCase {
  const char *name;
  std::wstring initDir;                                // under the odd folders
  bool initDirInCapitals;                              // the odd folders' own path named in capitals as well
  std::function<void(const DialogWindows &)> navigate; // then, or nothing
  std::vector<std::wstring> listed;
  std::wstring chosen;   // the item then opened
  std::wstring returned; // its path, under the odd folders
  std::string content;
};

void PrintTo(const NamedTwinCase &test, std::ostream *out) { *out << test.name; }

void TypePath(const DialogWindows &w, const std::wstring &path) {
  TypeText(w.cboPath, path);
  SetFocus(EditFieldOf(w.cboPath));
  PressKey(EditFieldOf(w.cboPath), VK_RETURN);
}

class NamedTwin : public OddFoldersTest, public testing::WithParamInterface<NamedTwinCase> {};

TEST_P(NamedTwin, IsTheFolderListedAndEveryPathIsAsTheDiskHoldsIt) {
  const NamedTwinCase &test = GetParam();
  const std::wstring initDir = OddFolder(test.initDir);
  PutText(&_NormDialog::put_InitDir,
          test.initDirInCapitals ? UpperCase(OddFolder(L"")) + L"\\" + test.initDir : initDir);
  EXPECT_EQ(GetText(&_NormDialog::get_InitDir), ProperCase(initDir)) << "the host reads the proper case it set";
  std::vector<DialogStep> steps;
  if (test.navigate) {
    steps.push_back(Do(test.navigate));
  }
  std::vector<std::wstring> listed;
  std::wstring pathShown;
  steps.push_back(Do([&](const DialogWindows &w) {
    listed = ItemTexts(w.LV);
    pathShown = TextOf(w.cboPath);
    ClickItem(w.LV, PositionOf(w.LV, test.chosen));
  }));
  steps.push_back(Do([](const DialogWindows &w) { PressButton(w.cmdOpen); }));
  ShowOpen(std::move(steps));
  EXPECT_EQ(listed, test.listed) << "names still show in proper case";
  const std::wstring returned = OddFolder(test.returned);
  EXPECT_EQ(pathShown, returned.substr(0, returned.rfind(L'\\'))) << "the folder listed";
  EXPECT_EQ(Results().files, std::vector<std::wstring>{returned});
  EXPECT_EQ(ContentOf(returned), test.content);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, NamedTwin,
    testing::Values(NamedTwinCase{"DocsAsTheStart",
                                  L"case\\Docs",
                                  false,
                                  {},
                                  {L"Inner", L"Upper_only.txt"},
                                  L"Upper_only.txt",
                                  L"case\\Docs\\upper_only.txt",
                                  "upper"},
                    NamedTwinCase{"docsAsTheStart",
                                  L"case\\docs",
                                  false,
                                  {},
                                  {L"Lower_only.txt"},
                                  L"Lower_only.txt",
                                  L"case\\docs\\lower_only.txt",
                                  "lower"},
                    NamedTwinCase{"DocsUnderAPathInCapitals",
                                  L"case\\Docs",
                                  true,
                                  {},
                                  {L"Inner", L"Upper_only.txt"},
                                  L"Upper_only.txt",
                                  L"case\\Docs\\upper_only.txt",
                                  "upper"},
                    // Sorted by code, Docs comes before docs; both show as Docs.
                    NamedTwinCase{"docsByDoubleClick",
                                  L"case",
                                  false,
                                  [](const DialogWindows &w) { DoubleClickItem(w.LV, 1); },
                                  {L"Lower_only.txt"},
                                  L"Lower_only.txt",
                                  L"case\\docs\\lower_only.txt",
                                  "lower"},
                    NamedTwinCase{"DocsTypedInThePathBox",
                                  L"case\\docs",
                                  false,
                                  [](const DialogWindows &w) { TypePath(w, OddFolder(L"case\\Docs")); },
                                  {L"Inner", L"Upper_only.txt"},
                                  L"Upper_only.txt",
                                  L"case\\Docs\\upper_only.txt",
                                  "upper"},
                    NamedTwinCase{"docsTypedInThePathBox",
                                  L"case\\Docs",
                                  false,
                                  [](const DialogWindows &w) { TypePath(w, OddFolder(L"case\\docs")); },
                                  {L"Lower_only.txt"},
                                  L"Lower_only.txt",
                                  L"case\\docs\\lower_only.txt",
                                  "lower"},
                    NamedTwinCase{"DocsUpOneLevelFromItsInner",
                                  L"case\\Docs\\inner",
                                  false,
                                  [](const DialogWindows &w) { PressButton(w.cmdBack); },
                                  {L"Inner", L"Upper_only.txt"},
                                  L"Upper_only.txt",
                                  L"case\\Docs\\upper_only.txt",
                                  "upper"}),
    [](const testing::TestParamInfo<NamedTwinCase> &info) { return info.param.name; });
} // namespace
