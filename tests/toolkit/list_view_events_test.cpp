// The list's ItemClick, MouseDown and DblClick: raised for the user's input, never for code.
#include "dialog/toolkit/toolkit_errors.h"
#include "dialog/toolkit/twips.h"
#include "tests/dialog/dialog_test_support.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace {

// Writes ItemClick, MouseDown and DblClick into one log of strings, so a test checks the events
// and their order with a single comparison. An event too many fails that comparison as surely as a
// missing one.
class ListViewEvents : public testing::Test {
protected:
  void SetUp() override {
    form->LV.ItemClick = [this](ListItem Item) { events.push_back("ItemClick " + std::to_string(Item.Index())); };
    // The entry holds the button and then the shift state as numbers: a middle press with Control
    // and Shift reads "MouseDown 4 3". The point stays out of the log, since it depends on the
    // layout of the items, and is kept for tests that compare it or pass it to HitTest.
    form->LV.MouseDown = [this](MouseButton Button, ShiftState Shift, float x, float y) {
      events.push_back("MouseDown " + std::to_string(static_cast<int>(Button)) + " " +
                       std::to_string(static_cast<int>(Shift)));
      lastX = x;
      lastY = y;
    };
    form->LV.DblClick = [this] { events.push_back("DblClick"); };
    ShowWindow(form->hWnd(), SW_SHOWNOACTIVATE);
    UpdateWindow(form->hWnd());
    // Messages left over from showing the window are handled here, before a test posts its own
    // input.
    PumpMessages();
  }

  // Gives one-based positions in ascending order, because it walks the collection from its start;
  // with nothing selected the result is empty.
  std::vector<int> SelectedPositions() {
    std::vector<int> selected;
    for (ListItem item : form->LV.ListItems())
      if (item.Selected())
        selected.push_back(item.Index());
    return selected;
  }

  std::shared_ptr<frmCD> form = LoadedDialogWithSampleItems();
  std::vector<std::string> events;
  // The posted clicks lie inside the client area, so a negative value means that no MouseDown has
  // arrived yet.
  float lastX = -1;
  float lastY = -1;
};

TEST_F(ListViewEvents, AClickOnAnItemRaisesMouseDownThenItemClickWithThePointInTwips) {
  const HWND list = form->LV.hWnd();
  // ItemCentre counts from zero as the control does, while Index counts from one: item 1 here is
  // reported as "ItemClick 2".
  const POINT point = ItemCentre(list, 1);
  PostClick(list, point);
  PumpMessages();
  EXPECT_EQ(events, (std::vector<std::string>{"MouseDown 1 0", "ItemClick 2"}));
  EXPECT_FLOAT_EQ(lastX, PixelsToTwipsX(point.x));
  EXPECT_FLOAT_EQ(lastY, PixelsToTwipsY(point.y));
  EXPECT_EQ(SelectedPositions(), std::vector<int>{2});
  ASSERT_TRUE(form->LV.SelectedItem());
  EXPECT_EQ(form->LV.SelectedItem()->Index(), 2);
}

TEST_F(ListViewEvents, ControlAndShiftClicksSelectSeveralItemsAndReportTheShiftState) {
  const HWND list = form->LV.hWnd();
  PostClick(list, ItemCentre(list, 0));
  PostClick(list, ItemCentre(list, 3), MK_CONTROL);
  PumpMessages();
  EXPECT_EQ(SelectedPositions(), (std::vector<int>{1, 4}));
  // Shift extends the selection from the item clicked last with Control. That is position 4, so
  // the range becomes 4 to 5 and position 1 drops out.
  PostClick(list, ItemCentre(list, 4), MK_SHIFT);
  PumpMessages();
  EXPECT_EQ(SelectedPositions(), (std::vector<int>{4, 5}));
  EXPECT_EQ(events, (std::vector<std::string>{"MouseDown 1 0", "ItemClick 1", "MouseDown 1 2", "ItemClick 4",
                                              "MouseDown 1 1", "ItemClick 5"}));
}

TEST_F(ListViewEvents, OtherButtonsRaiseMouseDownOnly) {
  const HWND list = form->LV.hWnd();
  const POINT point = ItemCentre(list, 2);
  PostMessageW(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(point.x, point.y));
  PostMessageW(list, WM_RBUTTONUP, 0, MAKELPARAM(point.x, point.y));
  // Shift counts 1 and Control 2 in the shift state, so both together give the 3 in the expected
  // entry.
  PostMessageW(list, WM_MBUTTONDOWN, MK_MBUTTON | MK_CONTROL | MK_SHIFT, MAKELPARAM(point.x, point.y));
  PostMessageW(list, WM_MBUTTONUP, 0, MAKELPARAM(point.x, point.y));
  PumpMessages();
  EXPECT_EQ(events, (std::vector<std::string>{"MouseDown 2 0", "MouseDown 4 3"}));
}

TEST_F(ListViewEvents, AClickBesideTheItemsRaisesMouseDownButNoItemClick) {
  RECT client;
  GetClientRect(form->LV.hWnd(), &client);
  // Three pixels inside the bottom right corner, beyond the five sample items but still in the
  // client area, so the list gets the press.
  PostClick(form->LV.hWnd(), POINT{client.right - 3, client.bottom - 3});
  PumpMessages();
  EXPECT_EQ(events, std::vector<std::string>{"MouseDown 1 0"});
  EXPECT_FALSE(form->LV.HitTest(lastX, lastY));
}

TEST_F(ListViewEvents, ADoubleClickRaisesDblClickAndHitTestFindsTheItemAtTheMouseDownPoint) {
  const HWND list = form->LV.hWnd();
  PostDoubleClick(list, ItemCentre(list, 3));
  PumpMessages();
  // The second press of the pair shows up as DblClick, not as another MouseDown, so lastX and
  // lastY still hold the point of the first press.
  EXPECT_EQ(events, (std::vector<std::string>{"MouseDown 1 0", "ItemClick 4", "DblClick"}));
  const std::optional<ListItem> hit = form->LV.HitTest(lastX, lastY);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Index(), 4);
  EXPECT_EQ(hit->Text(), L"Readme.txt");
  EXPECT_EQ(hit->Icon(), 2);
}

TEST_F(ListViewEvents, KeyboardSelectionCountsAsTheUsersChoice) {
  const HWND list = form->LV.hWnd();
  PostClick(list, ItemCentre(list, 0));
  PumpMessages();
  // Drops the entries of the click that gave the list its starting item; what follows comes from
  // the keys alone.
  events.clear();
  PostKey(list, VK_DOWN);
  PumpMessages();
  EXPECT_EQ(events, std::vector<std::string>{"ItemClick 2"});
  EXPECT_EQ(SelectedPositions(), std::vector<int>{2});
  events.clear();
  PostKey(list, VK_END);
  PumpMessages();
  EXPECT_EQ(events, std::vector<std::string>{"ItemClick 5"});
}

TEST_F(ListViewEvents, KeyDownComesFirstAndATakenKeyAndItsCharacterReachNothing) {
  const HWND list = form->LV.hWnd();
  std::vector<int> keys;
  form->LV.KeyDown = [&](int &KeyCode, ShiftState Shift) {
    // Packs key and shift state into one number: P without a modifier is 80 * 10 + 0 = 800.
    keys.push_back(KeyCode * 10 + static_cast<int>(Shift));
    // KeyCode is a reference, and setting it to 0 is how a handler takes the key.
    if (KeyCode == 'P')
      KeyCode = 0;
  };
  // The message loop's TranslateMessage makes the characters, as for the user's typing.
  const auto type = [&](UINT key) {
    PostKey(list, key);
    PumpMessages();
  };
  type('P'); // taken: the list does not go to "Photos"
  EXPECT_TRUE(SelectedPositions().empty());
  // Type-ahead joins characters typed in quick succession. Had the character of the taken P got
  // through, the search would be for "PN" and would not find "Notes.doc".
  type('N'); // not taken: type-ahead goes to "Notes.doc"
  EXPECT_EQ(SelectedPositions(), std::vector<int>{3});
  EXPECT_EQ(keys, (std::vector<int>{'P' * 10, 'N' * 10}));
  EXPECT_EQ(events, std::vector<std::string>{"ItemClick 3"});
}

TEST_F(ListViewEvents, ChangesFromCodeRaiseNothing) {
  ListItemCollection &items = form->LV.ListItems();
  form->LV.SetSelectedItem(items(2));
  items(2).EnsureVisible();
  // Takes away the selection but not the current item, which is why SelectedItem still gives 2
  // further down.
  items(2).SetSelected(false);
  items(4).SetSelected(true);
  items.Add(L"Later.txt", 2, 2).SetSelected(true);
  PumpMessages();
  EXPECT_EQ(SelectedPositions(), (std::vector<int>{4, 6}));
  EXPECT_EQ(form->LV.SelectedItem()->Index(), 2) << "the current item, though no longer selected";
  // Clearing and refilling while items are selected, and then switching views, makes the control
  // change item states itself; those changes must stay out of the log too.
  items.Clear();
  AddSampleItems(*form);
  form->LV.SetView(ViewMode::Report);
  form->LV.SetView(ViewMode::List);
  PumpMessages();
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty log.
  EXPECT_TRUE(events.empty()) << events.front();
  EXPECT_TRUE(SelectedPositions().empty());
  EXPECT_FALSE(form->LV.SelectedItem());
}

TEST_F(ListViewEvents, ItemsArePositionedFromOneAndWalkedInOrder) {
  ListItemCollection &items = form->LV.ListItems();
  EXPECT_EQ(items.Count(), 5);
  EXPECT_EQ(items(1).Text(), L"Music");
  EXPECT_EQ(items(5).Text(), L"Song.mp3");
  EXPECT_THROW(items(0), IndexOutOfRange);
  EXPECT_THROW(items(6), IndexOutOfRange);
  std::wstring walked;
  for (ListItem item : items)
    walked += item.Text() + L"|" + std::to_wstring(item.Icon()) + std::to_wstring(item.SmallIcon()) + L" ";
  // Each entry is the text, a bar, the icon and the small icon: "Music|11 " has 1 for both.
  EXPECT_EQ(walked, L"Music|11 Photos|11 Notes.doc|22 Readme.txt|22 Song.mp3|22 ");
  items.Clear();
  EXPECT_EQ(items.Count(), 0);
  EXPECT_EQ(SendMessageW(form->LV.hWnd(), LVM_GETITEMCOUNT, 0, 0), 0);
  EXPECT_FALSE(form->LV.SelectedItem());
}

// The dialog's list shows names in proper case and keeps them as they were added: paths are
// built from the names, which on a case-sensitive folder tell a.txt from A.TXT.
TEST_F(ListViewEvents, TheLabelFormatChangesWhatIsShownNeverTheNames) {
  ListItemCollection &items = form->LV.ListItems();
  items.Clear();
  items.Add(L"a.txt", 2, 2);
  items.Add(L"A.TXT", 2, 2);
  items.Add(L"MY DOCUMENTS", 1, 1);
  PumpMessages();
  // The first two names differ only in case and share the label "A.txt", so a collection that kept
  // labels instead of names would fail on them.
  const std::pair<std::wstring, std::wstring> expected[] = {
      {L"a.txt", L"A.txt"}, {L"A.TXT", L"A.txt"}, {L"MY DOCUMENTS", L"My Documents"}};
  for (int position = 1; position <= 3; ++position) {
    const auto &[name, label] = expected[position - 1];
    EXPECT_EQ(items(position).Name(), name);
    EXPECT_EQ(items(position).Text(), label);
    wchar_t shown[64] = {};
    LVITEMW request{};
    request.pszText = shown;
    request.cchTextMax = 64;
    // Asks the control itself, whose items count from zero, so position 1 is item 0. The buffer
    // length of 64 includes the terminating null.
    SendMessageW(form->LV.hWnd(), LVM_GETITEMTEXTW, static_cast<WPARAM>(position - 1),
                 reinterpret_cast<LPARAM>(&request));
    EXPECT_EQ(std::wstring(shown), label) << "what the control draws";
  }
}

} // namespace
