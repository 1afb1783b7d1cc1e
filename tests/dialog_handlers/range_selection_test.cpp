// Ranges selected as the user selects them, through the system's input queue (SendInput): Shift
// with End, Home, the page and arrow keys, Shift-clicks, and Ctrl adding to a selection. Each case
// checks which items end selected, which one is current, and that the Filename box shows the
// selection's paths after one update per gesture.
#include "tests/dialog_handlers/show_open_fixture.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kItems = 60;

std::wstring NameOf(int position) {
  wchar_t name[16];
  std::swprintf(name, 16, L"f%02d.txt", position);
  return name;
}

// One thing the user does: a key pressed, or a click on an item, with Shift and Ctrl as held.
struct Gesture {
  UINT key = 0;  // a key, or
  int item = -1; // the item clicked
  bool shift = false;
  bool ctrl = false;
};
Gesture Key(UINT key, bool shift = false, bool ctrl = false) { return Gesture{key, -1, shift, ctrl}; }
Gesture Click(int item, bool shift = false, bool ctrl = false) { return Gesture{0, item, shift, ctrl}; }

void AddKey(std::vector<INPUT> &inputs, WORD key, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  inputs.push_back(input);
}

void AddMouse(std::vector<INPUT> &inputs, DWORD flags, POINT screen = {}) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = flags;
  inputs.push_back(input);
}

void Perform(HWND list, const Gesture &gesture) {
  std::vector<INPUT> inputs;
  if (gesture.ctrl)
    AddKey(inputs, VK_CONTROL, true);
  if (gesture.shift)
    AddKey(inputs, VK_SHIFT, true);
  if (gesture.item >= 0) {
    const RECT label = ItemRect(list, gesture.item, LVIR_LABEL);
    POINT at{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
    ClientToScreen(list, &at);
    AddMouse(inputs, MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, at);
    AddMouse(inputs, MOUSEEVENTF_LEFTDOWN);
    AddMouse(inputs, MOUSEEVENTF_LEFTUP);
  } else {
    AddKey(inputs, static_cast<WORD>(gesture.key), true);
    AddKey(inputs, static_cast<WORD>(gesture.key), false);
  }
  if (gesture.shift)
    AddKey(inputs, VK_SHIFT, false);
  if (gesture.ctrl)
    AddKey(inputs, VK_CONTROL, false);
  ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
}

// Counts what the dialog writes into the Filename box.
int g_boxWrites = 0;
LRESULT CALLBACK CountWrites(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_SETTEXT)
    ++g_boxWrites;
  return DefSubclassProc(window, message, wParam, lParam);
}

constexpr int kPageEnd = -2; // the item a page key moved to, wherever the list's page ends

struct RangeCase {
  const char *name;
  std::vector<Gesture> gestures;
  int first; // the range expected selected, by position from 0 (kPageEnd: the current item)
  int last;
  std::vector<int> added; // items selected beside the range (Ctrl's)
  int current;            // the current item (kPageEnd: wherever the page key moved)
};

void PrintTo(const RangeCase &test, std::ostream *out) { *out << test.name; }

class RangeSelection : public ShowOpenTest, public testing::WithParamInterface<RangeCase> {
protected:
  void SetUp() override {
    for (int position = 0; position < kItems; ++position)
      folder_.AddFile(NameOf(position));
    ShowOpenTest::SetUp();
  }
};

TEST_P(RangeSelection, SelectsTheRangeMakesItsEndCurrentAndShowsItInTheBox) {
  const RangeCase &test = GetParam();
  std::vector<int> selected;
  int current = -1;
  std::wstring box;
  int writes = -1;
  std::vector<DialogStep> steps{Do([](const DialogWindows &w) {
    SetForegroundWindow(w.form);
    SetFocus(w.LV);
    g_boxWrites = 0;
    SetWindowSubclass(w.txtFilename, CountWrites, 1, 0);
  })};
  for (const Gesture &gesture : test.gestures)
    steps.push_back(Do([gesture](const DialogWindows &w) { Perform(w.LV, gesture); }));
  steps.push_back(Do([&](const DialogWindows &w) {
    selected = SelectedPositions(w.LV);
    current = static_cast<int>(SendMessageW(w.LV, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    box = TextOf(w.txtFilename);
    writes = g_boxWrites;
    RemoveWindowSubclass(w.txtFilename, CountWrites, 1);
    PressButton(w.cmdCanc);
  }));
  ShowOpen(steps);

  const int end = test.current == kPageEnd ? current : test.current;
  if (test.current == kPageEnd) {
    EXPECT_GT(current, 0) << "the page key moved the current item";
    EXPECT_LT(current, kItems - 1) << "by a page, not to the end";
  }
  EXPECT_EQ(current, end);
  std::vector<int> expected = test.added;
  const int first = test.first == kPageEnd ? end : test.first;
  const int last = test.last == kPageEnd ? end : test.last;
  for (int position = first; position <= last; ++position)
    expected.push_back(position);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(selected, expected);
  std::wstring paths;
  for (const int position : expected)
    paths += (paths.empty() ? L"" : L" ") + ShownFolder() + L"\\" + NameOf(position);
  EXPECT_EQ(box, paths) << "the box shows the selection";
  EXPECT_EQ(writes, static_cast<int>(test.gestures.size())) << "one update of the box per gesture";
}

const int kLast = kItems - 1;

INSTANTIATE_TEST_SUITE_P(
    Ranges, RangeSelection,
    testing::Values(
        RangeCase{"ShiftEndFromTheFirst", {Click(0), Key(VK_END, true)}, 0, kLast, {}, kLast},
        RangeCase{"ShiftHomeFromTheLast", {Key(VK_END), Key(VK_HOME, true)}, 0, kLast, {}, 0},
        RangeCase{"ShiftUpAfterEveryItemKeepsTheAnchor",
                  {Click(0), Key(VK_END, true), Key(VK_UP, true)},
                  0,
                  kLast - 1,
                  {},
                  kLast - 1},
        RangeCase{"ShiftHomeFromTheMiddle", {Click(7), Key(VK_HOME, true)}, 0, 7, {}, 0},
        RangeCase{
            "ShiftHomeAfterShiftEndKeepsTheAnchor", {Click(7), Key(VK_END, true), Key(VK_HOME, true)}, 0, 7, {}, 0},
        RangeCase{"ShiftDownTwice", {Click(5), Key(VK_DOWN, true), Key(VK_DOWN, true)}, 5, 7, {}, 7},
        RangeCase{"ShiftUpShrinksARange", {Click(5), Key(VK_END, true), Key(VK_UP, true)}, 5, kLast - 1, {}, kLast - 1},
        RangeCase{"ShiftPageDown", {Click(0), Key(VK_NEXT, true)}, 0, kPageEnd, {}, kPageEnd},
        RangeCase{"ShiftPageUpFromTheEnd", {Key(VK_END), Key(VK_PRIOR, true)}, kPageEnd, kLast, {}, kPageEnd},
        RangeCase{"ShiftClick", {Click(3), Click(9, true)}, 3, 9, {}, 9},
        RangeCase{"ShiftClickUpwards", {Click(9), Click(3, true)}, 3, 9, {}, 3},
        RangeCase{"ShiftEndFromACtrlClickStartsThere",
                  {Click(2), Click(10, false, true), Key(VK_END, true)},
                  10,
                  kLast,
                  {},
                  kLast},
        RangeCase{
            "CtrlShiftClickAddsARange", {Click(2), Click(10, false, true), Click(14, true, true)}, 10, 14, {2}, 14},
        RangeCase{
            "CtrlAThenShiftClickSelectsFromTheAnchor", {Click(4), Key('A', false, true), Click(8, true)}, 4, 8, {}, 8}),
    [](const testing::TestParamInfo<RangeCase> &info) { return std::string(info.param.name); });

} // namespace
