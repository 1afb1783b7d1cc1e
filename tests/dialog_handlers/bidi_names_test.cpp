// Names that could lie about themselves: a right-to-left override hides a program's extension
// ("invoice<RLO>txt.exe" lays out as "invoiceexe.txt"), and right-to-left text reorders what
// stands beside it. The list and the file name box show such names with their controls marked
// and each path set apart; the host and the shell get the names exactly as the folder holds them.
#include "tests/dialog_handlers/file_association.h"
#include "tests/dialog_handlers/show_open_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

const std::wstring kHiddenExtension = L"invoice\u202Etxt.ndopen";
const std::wstring kHebrew = L"\u05E9\u05DC\u05D5\u05DD.txt";
constexpr wchar_t kMark = L'\u25CA';
constexpr wchar_t kIsolate = L'\u2066';
constexpr wchar_t kIsolateEnd = L'\u2069';

bool HoldsBidiControl(const std::wstring &text) {
  return std::any_of(text.begin(), text.end(), [](wchar_t c) {
    return c == L'\u200E' || c == L'\u200F' || (c >= L'\u202A' && c <= L'\u202E') || (c >= L'\u2066' && c <= L'\u2069');
  });
}

class BidiNamesTest : public ShowOpenTest {
protected:
  void SetUp() override {
    folder_.AddFile(kHiddenExtension);
    folder_.AddFile(kHebrew);
    folder_.AddFile(L"plain.txt");
    ShowOpenTest::SetUp();
  }
};

TEST_F(BidiNamesTest, TheListAndTheBoxShowTheControlsAndTheHostGetsTheNamesAsStored) {
  std::vector<std::wstring> items;
  std::wstring box;
  ShowOpen({
      Do([&](const DialogWindows &w) {
        items = ItemTexts(w.LV);
        ClickItem(w.LV, PositionOf(w.LV, std::wstring(L"Invoice") + kMark + L"txt.ndopen"));
        ClickItem(w.LV, PositionOf(w.LV, kHebrew), MK_CONTROL);
        ClickItem(w.LV, PositionOf(w.LV, L"Plain.txt"), MK_CONTROL);
      }),
      Do([&](const DialogWindows &w) {
        box = TextOf(w.txtFilename);
        PressButton(w.cmdOpen);
      }),
  });
  ASSERT_EQ(items.size(), 3U);
  for (const std::wstring &item : items)
    EXPECT_FALSE(HoldsBidiControl(item)) << "an item's label lays itself out";
  EXPECT_NE(std::find(items.begin(), items.end(), std::wstring(L"Invoice") + kMark + L"txt.ndopen"), items.end());

  // The box: the override marked, the right-to-left path isolated, the plain ones as they are.
  const std::wstring folder = ShownFolder() + L"\\";
  EXPECT_NE(box.find(folder + L"invoice" + kMark + L"txt.ndopen"), std::wstring::npos) << testing::PrintToString(box);
  EXPECT_NE(box.find(kIsolate + folder + kHebrew + kIsolateEnd), std::wstring::npos);
  EXPECT_NE(box.find(folder + L"plain.txt"), std::wstring::npos);
  EXPECT_EQ(box.find(kIsolate + folder + L"plain.txt"), std::wstring::npos) << "a plain path is shown as it is";
  std::wstring controls = box;
  controls.erase(
      std::remove_if(controls.begin(), controls.end(), [](wchar_t c) { return c == kIsolate || c == kIsolateEnd; }),
      controls.end());
  EXPECT_FALSE(HoldsBidiControl(controls)) << "no control but the isolates reaches the box";

  const DialogResults results = Results();
  std::vector<std::wstring> files = results.files;
  std::sort(files.begin(), files.end());
  std::vector<std::wstring> expected{folder + kHiddenExtension, folder + kHebrew, folder + L"plain.txt"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(files, expected);
}

TEST_F(BidiNamesTest, ADoubleClickOpensTheFileAsStoredThroughTheShell) {
  const FileAssociation association(L".ndopen", folder_.Path() + L"\\opened.log");
  std::wstring opened;
  ShowOpen({
      Do([&](const DialogWindows &w) {
        DoubleClickItem(w.LV, PositionOf(w.LV, std::wstring(L"Invoice") + kMark + L"txt.ndopen"));
      }),
      [&](const DialogWindows &) {
        opened = association.OpenedFile();
        return !opened.empty();
      },
      Do([&](const DialogWindows &w) { PressButton(w.cmdCanc); }),
  });
  EXPECT_EQ(opened, ShownFolder() + L"\\" + kHiddenExtension);
}

} // namespace
