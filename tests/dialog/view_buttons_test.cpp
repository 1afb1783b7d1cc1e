// The view buttons switch the list between list and report view and swap their pictures.
#include "tests/dialog/dialog_test_support.h"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace {

BitmapPixels Shown(const PictureButton &button) {
  return PixelsOf(reinterpret_cast<HBITMAP>(SendMessageW(button.hWnd(), BM_GETIMAGE, IMAGE_BITMAP, 0)));
}

BitmapPixels Image(const frmCD &form, int index) {
  return PixelsOf(form.ImageList1.ListImages(index).Picture().Handle());
}

void Press(const PictureButton &button) {
  RECT face;
  GetClientRect(button.hWnd(), &face);
  PostClick(button.hWnd(), CentreOf(face));
}

TEST(ViewButtons, SwitchTheViewAndThePicturesAndKeepTheSelection) {
  const auto form = LoadedDialogWithSampleItems();
  form->txtFilename.SetText(L"C:\\Data\\Notes.doc C:\\Data\\Song.mp3");
  const auto checkState = [&](LONG view, int listImage, int reportImage) {
    EXPECT_EQ(GetWindowLongW(form->LV.hWnd(), GWL_STYLE) & LVS_TYPEMASK, view);
    EXPECT_EQ(Shown(form->cmdList), Image(*form, listImage));
    EXPECT_EQ(Shown(form->cmdReport), Image(*form, reportImage));
    EXPECT_EQ(GetFocus(), form->hWnd()) << "the window itself takes the focus";
    EXPECT_TRUE(form->LV.ListItems()(3).Selected());
    EXPECT_TRUE(form->LV.ListItems()(5).Selected());
    EXPECT_FALSE(form->LV.ListItems()(4).Selected());
    EXPECT_EQ(form->LV.ListItems()(4).Text(), L"Readme.txt");
    EXPECT_EQ(form->txtFilename.Text(), L"C:\\Data\\Notes.doc C:\\Data\\Song.mp3");
  };
  RunModal(*form, {[&] {
                     EXPECT_EQ(Shown(form->cmdList), Image(*form, 3));
                     EXPECT_EQ(Shown(form->cmdReport), Image(*form, 5));
                     form->LV.ListItems()(3).SetSelected(true);
                     form->LV.ListItems()(5).SetSelected(true);
                     Press(form->cmdReport);
                   },
                   [&] {
                     SCOPED_TRACE("report");
                     checkState(LVS_REPORT, 3, 6);
                     Press(form->cmdReport);
                   },
                   [&] {
                     SCOPED_TRACE("report again");
                     checkState(LVS_REPORT, 3, 6);
                     Press(form->cmdList);
                   },
                   [&] {
                     SCOPED_TRACE("list");
                     checkState(LVS_LIST, 4, 5);
                     Press(form->cmdList);
                   },
                   [&] {
                     SCOPED_TRACE("list again");
                     checkState(LVS_LIST, 4, 5);
                   }});
}

TEST(ViewButtons, ReportViewShowsOneItemPerRowInTheColumn) {
  const auto form = LoadedDialogWithSampleItems();
  ShowWindow(form->hWnd(), SW_SHOWNOACTIVATE);
  form->cmdReport_Click();
  PumpMessages();
  const HWND list = form->LV.hWnd();
  RECT first{LVIR_BOUNDS, 0, 0, 0};
  RECT second{LVIR_BOUNDS, 0, 0, 0};
  SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  SendMessageW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  EXPECT_EQ(first.left, second.left);
  EXPECT_GT(second.top, first.top);
  EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), first.right - first.left);
}

} // namespace
