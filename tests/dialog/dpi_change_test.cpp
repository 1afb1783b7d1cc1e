// A dialog that follows its monitor: in a host thread that is per-monitor aware, WM_DPICHANGED
// lays the dialog out at the new DPI, as it is laid out when made at that DPI from the start,
// and what it shows stays (items, selection, view, focus, the view buttons' pictures). In any
// other thread the message changes nothing.
//
// "Made at that DPI from the start" is a dialog made in a Wine prefix of that DPI: the recorder
// (DialogLayoutRecord) runs there and writes the layout to a file; the follower
// (DialogFollowsItsMonitor) runs in the session's 96 DPI prefix, takes the dialog to 144, 120 and
// back to 96 and compares each layout with the recorded one (the one of its own start at 96).
// Both need the files named in their environment, which only their CTest entries give: neither
// is among the tests discovered for the plain run.
#include "tests/dialog/dialog_test_support.h"

#include "dialog/toolkit/twips.h"
#include "win/unique_handle.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr UINT kGetDpiScaledSize = 0x02E4;

// The thread's DPI awareness for the scope, as a host sets it before it makes its windows.
class ThreadDpiAwareness {
public:
  explicit ThreadDpiAwareness(DPI_AWARENESS_CONTEXT context) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
    set_ = reinterpret_cast<SetFunction>(GetProcAddress(user32, "SetThreadDpiAwarenessContext"));
#pragma GCC diagnostic pop
    if (set_ != nullptr)
      previous_ = set_(context);
    // Wine 8 knows per-monitor awareness, not its second version.
    if (previous_ == nullptr && set_ != nullptr && context == DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)
      previous_ = set_(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
  }
  ~ThreadDpiAwareness() {
    if (set_ != nullptr && previous_ != nullptr)
      set_(previous_);
  }
  ThreadDpiAwareness(const ThreadDpiAwareness &) = delete;
  ThreadDpiAwareness &operator=(const ThreadDpiAwareness &) = delete;
  bool Taken() const noexcept { return previous_ != nullptr; }

private:
  using SetFunction = DPI_AWARENESS_CONTEXT(WINAPI *)(DPI_AWARENESS_CONTEXT);
  SetFunction set_ = nullptr;
  DPI_AWARENESS_CONTEXT previous_ = nullptr;
};

int SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// What is compared: every control's rectangle and font height, the labels' wrapped text, the
// list's icons, item and header, the pictures' sizes, the client area.
using Layout = std::map<std::string, long>;

void AddRect(Layout &layout, const std::string &name, const RECT &rect) {
  layout[name + ".left"] = rect.left;
  layout[name + ".top"] = rect.top;
  layout[name + ".width"] = rect.right - rect.left;
  layout[name + ".height"] = rect.bottom - rect.top;
}

long FontHeightOf(HWND window) {
  LOGFONTW font{};
  const auto handle = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  return handle != nullptr && GetObjectW(handle, sizeof(font), &font) != 0 ? font.lfHeight : 0;
}

long WrappedTextHeight(HWND label) {
  const std::wstring text = TextOf(label);
  RECT box{};
  GetClientRect(label, &box);
  const UniqueWindowDC dc = WindowDCOf(label);
  const SelectionRestore font =
      SelectInto(dc.get().handle, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
  RECT bounds{0, 0, box.right, 0};
  DrawTextW(dc.get().handle, text.c_str(), static_cast<int>(text.size()), &bounds,
            DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_LEFT);
  return bounds.bottom - bounds.top;
}

Layout LayoutOf(frmCD &form) {
  Layout layout;
  RECT client{};
  GetClientRect(form.hWnd(), &client);
  layout["client.width"] = client.right;
  layout["client.height"] = client.bottom;
  const std::vector<std::pair<std::string, const Control *>> controls{{"LV", &form.LV},
                                                                      {"cmdBack", &form.cmdBack},
                                                                      {"cmdList", &form.cmdList},
                                                                      {"cmdReport", &form.cmdReport},
                                                                      {"cboPath", &form.cboPath},
                                                                      {"lblFileName", &form.lblFileName},
                                                                      {"txtFilename", &form.txtFilename},
                                                                      {"lblLookin", &form.lblLookin},
                                                                      {"lblFileType", &form.lblFileType},
                                                                      {"cboFilter", &form.cboFilter},
                                                                      {"cmdCanc", &form.cmdCanc},
                                                                      {"cmdOpen", &form.cmdOpen}};
  for (const auto &[name, control] : controls) {
    RECT rect{};
    GetWindowRect(control->hWnd(), &rect);
    MapWindowPoints(nullptr, form.hWnd(), reinterpret_cast<POINT *>(&rect), 2);
    AddRect(layout, name, rect);
    layout[name + ".font"] = FontHeightOf(control->hWnd());
  }
  for (const auto &[name, label] : {std::pair{"lblFileName", &form.lblFileName},
                                    {"lblLookin", &form.lblLookin},
                                    {"lblFileType", &form.lblFileType}})
    layout[std::string(name) + ".text.height"] = WrappedTextHeight(label->hWnd());
  for (const auto &[name, which] : {std::pair{"LV.icons", LVSIL_NORMAL}, {"LV.smallIcons", LVSIL_SMALL}}) {
    int width = 0;
    int height = 0;
    const auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(form.LV.hWnd(), LVM_GETIMAGELIST, which, 0));
    ImageList_GetIconSize(images, &width, &height);
    layout[std::string(name) + ".width"] = width;
    layout[std::string(name) + ".height"] = height;
  }
  for (const auto &[name, part] : {std::pair{"LV.item0", LVIR_BOUNDS}, {"LV.item0.icon", LVIR_ICON}}) {
    RECT item{};
    item.left = part;
    SendMessageW(form.LV.hWnd(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    AddRect(layout, name, item);
  }
  const HWND header = ListView_GetHeader(form.LV.hWnd());
  RECT headerRect{};
  GetWindowRect(header, &headerRect);
  layout["LV.header.height"] = headerRect.bottom - headerRect.top;
  layout["LV.header.font"] = FontHeightOf(header);
  RECT column{};
  SendMessageW(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&column));
  AddRect(layout, "LV.header.column", column);
  for (const auto &[name, button] :
       {std::pair{"cmdBack", &form.cmdBack}, {"cmdList", &form.cmdList}, {"cmdReport", &form.cmdReport}}) {
    const BitmapPixels picture = ShownPicture(button->hWnd(), 0xC0C0C0);
    layout[std::string(name) + ".picture.width"] = picture.width;
    layout[std::string(name) + ".picture.height"] = picture.height;
  }
  return layout;
}

std::string Text(const Layout &layout) {
  std::ostringstream text;
  for (const auto &[key, value] : layout)
    text << key << ' ' << value << '\n';
  return text.str();
}

Layout ReadLayout(const std::string &path) {
  Layout layout;
  std::ifstream file(path);
  std::string key;
  long value = 0;
  while (file >> key >> value)
    layout[key] = value;
  return layout;
}

void ExpectSameLayout(const Layout &shown, const Layout &expected) {
  ASSERT_FALSE(expected.empty());
  for (const auto &[key, value] : expected) {
    const auto found = shown.find(key);
    ASSERT_NE(found, shown.end()) << key;
    EXPECT_EQ(found->second, value) << key;
  }
  EXPECT_EQ(shown.size(), expected.size());
}

std::string Environment(const char *name) {
  const char *value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The dialog as both runs make it: the sample items, two of them selected, report view (which
// the view buttons show), shown without taking the activation.
std::shared_ptr<frmCD> DialogInReportView() {
  auto form = LoadedDialogWithSampleItems();
  ShowWindow(form->hWnd(), SW_SHOWNOACTIVATE);
  form->LV.ListItems()(3).SetSelected(true);
  form->LV.ListItems()(5).SetSelected(true);
  form->txtFilename.SetText(L"C:\\Data\\Notes.doc C:\\Data\\Song.mp3");
  form->cmdReport_Click();
  UpdateWindow(form->hWnd());
  PumpMessages();
  return form;
}

bool FollowsItsMonitor(HWND window) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
  const auto context =
      reinterpret_cast<DPI_AWARENESS_CONTEXT(WINAPI *)(HWND)>(GetProcAddress(user32, "GetWindowDpiAwarenessContext"));
  const auto awareness = reinterpret_cast<DPI_AWARENESS(WINAPI *)(DPI_AWARENESS_CONTEXT)>(
      GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext"));
#pragma GCC diagnostic pop
  return context != nullptr && awareness != nullptr && awareness(context(window)) == DPI_AWARENESS_PER_MONITOR_AWARE;
}

// Sends what the system sends when the window reaches a monitor of the DPI: the question of its
// size there, then the message with the rectangle suggested, here moved by (dx, dy).
RECT SendDpiChange(HWND window, int dpi, int dx, int dy) {
  RECT now{};
  GetWindowRect(window, &now);
  SIZE size{now.right - now.left, now.bottom - now.top};
  SendMessageW(window, kGetDpiScaledSize, static_cast<WPARAM>(dpi), reinterpret_cast<LPARAM>(&size));
  const RECT suggested{now.left + dx, now.top + dy, now.left + dx + size.cx, now.top + dy + size.cy};
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  PumpMessages();
  return suggested;
}

TEST(DialogLayoutRecord, MadeAtThisDpi) {
  const std::string path = Environment("NORMDIALOG_LAYOUT_RECORD");
  // Its CTest entry runs it in a Wine prefix of another DPI and fails on a skip; a whole run of the
  // program, or the test kit on one machine at one DPI, has nowhere to record for.
  if (path.empty()) {
    GTEST_SKIP() << "NORMDIALOG_LAYOUT_RECORD names no file: it records for its CTest entry at another DPI";
  }
  const ThreadDpiAwareness perMonitor(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  ASSERT_TRUE(perMonitor.Taken());
  const auto form = DialogInReportView();
  ASSERT_TRUE(FollowsItsMonitor(form->hWnd()));
  std::ofstream file(path, std::ios::trunc);
  file << Text(LayoutOf(*form));
  ASSERT_TRUE(file.good()) << path;
  RecordProperty("dpi", SystemDpi());
}

TEST(DialogFollowsItsMonitor, LaysItselfOutAtEachNewDpiAsMadeThereAndKeepsWhatItShows) {
  const std::string references = Environment("NORMDIALOG_LAYOUT_REFERENCES");
  if (references.empty()) { // as for DialogLayoutRecord: its CTest entry fails on a skip
    GTEST_SKIP() << "NORMDIALOG_LAYOUT_REFERENCES names no folder of layouts recorded at 120 and 144 DPI";
  }
  ASSERT_EQ(SystemDpi(), 96) << "the dialog starts at 96 DPI";
  const ThreadDpiAwareness perMonitor(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  ASSERT_TRUE(perMonitor.Taken());
  const auto form = DialogInReportView();
  ASSERT_TRUE(FollowsItsMonitor(form->hWnd()));
  const Layout atStart = LayoutOf(*form);
  const BitmapPixels listUp = PixelsOf(form->ImageList1.ListImages(3).Picture().Handle());
  ASSERT_EQ(listUp.width, 19);

  int step = 0;
  for (const int dpi : {144, 120, 96}) {
    SCOPED_TRACE("at " + std::to_string(dpi) + " DPI");
    ++step;
    const RECT suggested = SendDpiChange(form->hWnd(), dpi, 8 * step, 6 * step);
    RECT window{};
    GetWindowRect(form->hWnd(), &window);
    EXPECT_EQ(window.left, suggested.left);
    EXPECT_EQ(window.top, suggested.top);
    EXPECT_EQ(form->Dpi(), dpi);
    const Layout expected = dpi == 96 ? atStart : ReadLayout(references + "/layout-" + std::to_string(dpi) + ".txt");
    ExpectSameLayout(LayoutOf(*form), expected);

    // What it shows stays.
    EXPECT_EQ(GetWindowLongW(form->LV.hWnd(), GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
    ASSERT_EQ(form->LV.ListItems().Count(), 5);
    EXPECT_EQ(form->LV.ListItems()(4).Text(), L"Readme.txt");
    for (int index = 1; index <= 5; ++index)
      EXPECT_EQ(form->LV.ListItems()(index).Selected(), index == 3 || index == 5) << "item " << index;
    EXPECT_EQ(form->txtFilename.Text(), L"C:\\Data\\Notes.doc C:\\Data\\Song.mp3");
    EXPECT_EQ(form->ActiveControl(), &form->cmdReport) << "the focus stays where it was";
    // The list's twips are those of its DPI: a point given in them finds the item drawn there.
    const POINT centre = ItemCentre(form->LV.hWnd(), 3);
    const std::optional<ListItem> hit =
        form->LV.HitTest(PixelsToTwipsAt(centre.x, dpi), PixelsToTwipsAt(centre.y, dpi));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->Index(), 4);
    EXPECT_EQ(ShownPicture(form->cmdList.hWnd(), 0xC0C0C0),
              PixelsOf(form->ImageList1.ListImages(3).Picture().Handle()));
    EXPECT_EQ(ShownPicture(form->cmdReport.hWnd(), 0xC0C0C0),
              PixelsOf(form->ImageList1.ListImages(6).Picture().Handle()));
  }
  EXPECT_EQ(PixelsOf(form->ImageList1.ListImages(3).Picture().Handle()), listUp) << "the pictures of 96 DPI again";
}

// A host thread that is not per-monitor aware: the system scales its windows itself (or not at
// all), and a WM_DPICHANGED, which the system sends it no more than it sends any such window,
// changes nothing.
TEST(DialogKeepsItsDpi, WhereTheHostsThreadIsNotPerMonitorAware) {
  const ThreadDpiAwareness systemAware(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
  const auto form = DialogInReportView();
  ASSERT_FALSE(FollowsItsMonitor(form->hWnd()));
  const Layout before = LayoutOf(*form);
  RECT windowBefore{};
  GetWindowRect(form->hWnd(), &windowBefore);
  SIZE size{1, 1};
  EXPECT_EQ(SendMessageW(form->hWnd(), kGetDpiScaledSize, 144, reinterpret_cast<LPARAM>(&size)), FALSE);
  const RECT suggested{windowBefore.left + 10, windowBefore.top + 10,
                       windowBefore.left + 10 + (windowBefore.right - windowBefore.left) * 3 / 2,
                       windowBefore.top + 10 + (windowBefore.bottom - windowBefore.top) * 3 / 2};
  SendMessageW(form->hWnd(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  PumpMessages();
  RECT windowAfter{};
  GetWindowRect(form->hWnd(), &windowAfter);
  EXPECT_TRUE(EqualRect(&windowAfter, &windowBefore));
  EXPECT_EQ(form->Dpi(), SystemDpi());
  ExpectSameLayout(LayoutOf(*form), before);
}

} // namespace
