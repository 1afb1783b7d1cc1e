// A list of 100,000 items fills, shows, selects and clears quickly. The times are printed; the
// benchmark in bench/ compares them with a plain list.
#include "tests/dialog/dialog_test_support.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kItems = 100'000;

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(LargeList, AHundredThousandItemsFillShowAndClear) {
  // Filled while the window is still hidden, as the first listing is, then shown.
  const auto form = LoadedDialogWithSampleItems();
  int userEvents = 0;
  form->LV.ItemClick = [&](ListItem) { ++userEvents; };
  ListItemCollection &items = form->LV.ListItems();
  const HWND list = form->LV.hWnd();

  const auto fillStart = std::chrono::steady_clock::now();
  items.Clear();
  items.Reserve(kItems);
  for (int index = 0; index < kItems; ++index)
    items.Add(L"File " + std::to_wstring(index) + L".mp3", 2, 2);
  ShowWindow(form->hWnd(), SW_SHOWNOACTIVATE);
  UpdateWindow(form->hWnd());
  UpdateWindow(list);
  const double fill = SecondsSince(fillStart);
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), kItems);

  const auto useStart = std::chrono::steady_clock::now();
  items(kItems).EnsureVisible();
  items(kItems).SetSelected(true);
  form->LV.SetSelectedItem(items(kItems - 1));
  form->LV.SetView(ViewMode::Report);
  UpdateWindow(list);
  form->LV.SetView(ViewMode::List);
  UpdateWindow(list);
  const double use = SecondsSince(useStart);
  EXPECT_TRUE(items(kItems).Selected()) << "kept through the switches of the view";
  EXPECT_TRUE(items(kItems).Selected());
  EXPECT_EQ(form->LV.SelectedItem()->Text(), L"File 99998.mp3");

  const auto clearStart = std::chrono::steady_clock::now();
  items.Clear();
  UpdateWindow(list);
  const double clear = SecondsSince(clearStart);

  // The next folder.
  const auto againStart = std::chrono::steady_clock::now();
  for (int index = 0; index < kItems; ++index)
    items.Add(L"Track " + std::to_wstring(index) + L".mp3", 2, 2);
  UpdateWindow(list);
  const double again = SecondsSince(againStart);
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), kItems);
  EXPECT_EQ(items(kItems).Text(), L"Track 99999.mp3");
  EXPECT_FALSE(items(kItems).Selected());
  items.Clear();
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);
  EXPECT_EQ(items.Count(), 0);
  PumpMessages();
  EXPECT_EQ(userEvents, 0);

  std::printf("100,000 items: fill and show %.1f ms, scroll, select, to report view and back %.1f ms, clear %.1f ms, "
              "fill again %.1f ms\n",
              fill * 1000, use * 1000, clear * 1000, again * 1000);
  RecordProperty("fill_ms", static_cast<int>(fill * 1000));
  RecordProperty("clear_ms", static_cast<int>(clear * 1000));
}

using Names = std::vector<std::wstring>;

// The names as a listing hands them to the list: in an arena, one record each.
void AssignNames(ListView &list, const Names &names, std::optional<int> widestLabel) {
  NameArena arena;
  std::vector<ListItemRecord> records;
  for (const std::wstring &name : names)
    records.push_back({arena.Add(name), 2, 2});
  list.ListItems().Assign(std::move(arena), std::move(records), widestLabel);
  list.ListItems().Prepare(nullptr);
}

int ListColumnWidth(const ListView &list) {
  return static_cast<int>(SendMessageW(list.hWnd(), LVM_GETCOLUMNWIDTH, 0, 0));
}

// The names measured on another thread with the list's label measure, as a reading measures them
// while it reads.
int MeasuredElsewhere(ListView &list, const Names &names) {
  NameMeasure measure = list.LabelMeasure();
  EXPECT_TRUE(measure);
  int widest = 0;
  std::thread([&] {
    for (const std::wstring &name : names)
      widest = measure(widest, name);
  }).join();
  return widest;
}

// Labels measured elsewhere with the list's label measure give list view's columns the width the
// list's own measuring gives them, with the dialog's label format (proper case, which may make
// another name the widest) and with names the measure tables do not hold; a measure made before the
// list's font changed is left aside, and the list measures in its new font.
TEST(LargeList, LabelsMeasuredWhileReadingSizeTheColumnsAsTheListWould) {
  const auto form = LoadedDialogWithSampleItems();
  ListView &list = form->LV;
  Names many;
  for (int index = 0; index < 70'000; ++index) // more than come between two looks
    many.push_back(L"file " + std::to_wstring(index * 7919 % 100'003) + (index % 3 == 0 ? L".TXT" : L".doc"));
  many[41'234] = L"WWWW wide one.doc";
  const std::vector<Names> cases = {
      {L"a.txt", L"MMMMMMMMMM.TXT", L"mmmmmmmmmmmmmm.txt", L"iiiiiiiiiiiiiiiiiiii.txt"},
      {L"\u00e9t\u00e9 \u00c9T\u00c9.doc", L"stra\u00dfe", L"\u01c5emal", L"\u0131\u0130\u0131\u0130.txt"},
      {L"\u65e5\u672c\u8a9e\u306e\u30d5\u30a1\u30a4\u30eb.txt", L"short", L"\u0416\u0416\u0416.txt"},
      many};
  for (const Names &names : cases) {
    AssignNames(list, names, std::nullopt);
    const int measuredHere = ListColumnWidth(list);
    AssignNames(list, names, MeasuredElsewhere(list, names));
    EXPECT_EQ(ListColumnWidth(list), measuredHere) << names.size() << " names";
  }

  const Names names = cases[0];
  AssignNames(list, names, std::nullopt);
  const int inTheDialogFont = ListColumnWidth(list);
  NameMeasure before = list.LabelMeasure();
  LOGFONTW description{};
  ASSERT_NE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(list.hWnd(), WM_GETFONT, 0, 0)), sizeof(description),
                       &description),
            0);
  description.lfHeight *= 2;
  const UniqueFont larger(CreateFontIndirectW(&description));
  SendMessageW(list.hWnd(), WM_SETFONT, reinterpret_cast<WPARAM>(larger.get()), FALSE);
  AssignNames(list, names, std::nullopt);
  const int inTheLargerFont = ListColumnWidth(list);
  ASSERT_GT(inTheLargerFont, inTheDialogFont);
  int widest = 0;
  for (const std::wstring &name : names)
    widest = before(widest, name);
  AssignNames(list, names, widest);
  EXPECT_EQ(ListColumnWidth(list), inTheLargerFont) << "measured in the dialog's font, shown in a larger one";
  SendMessageW(list.hWnd(), WM_SETFONT, reinterpret_cast<WPARAM>(form->Font()), FALSE);
}

} // namespace
