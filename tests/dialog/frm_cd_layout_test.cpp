// The dialog window as designed, read back from the real windows.
#include "dialog/toolkit/form.h"
#include "dialog/toolkit/toolkit_errors.h"
#include "dialog/toolkit/twips.h"
#include "tests/dialog/dialog_test_support.h"
#include "win/unique_handle.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <cmath>

namespace {

template <auto Member> Control &ControlOf(frmCD &form) { return form.*Member; }

struct DesignedControl {
  const char *name;
  Control &(*control)(frmCD &);
  const wchar_t *className;
  const wchar_t *caption;
  int left, top, width, height;
  bool tabStop;
};

// Every control in tab order. The list and the picture buttons draw no caption; their window
// text is the name screen readers read. An "&" marks a caption's access key.
const DesignedControl kDesign[] = {
    {"LV", &ControlOf<&frmCD::LV>, L"SysListView32", L"Folder Contents", 120, 480, 6015, 2295, true},
    {"cmdBack", &ControlOf<&frmCD::cmdBack>, L"Button", L"Up One Level", 5040, 120, 300, 300, true},
    {"cmdList", &ControlOf<&frmCD::cmdList>, L"Button", L"List", 5400, 120, 300, 300, true},
    {"cmdReport", &ControlOf<&frmCD::cmdReport>, L"Button", L"Details", 5760, 120, 300, 300, true},
    {"cboPath", &ControlOf<&frmCD::cboPath>, L"ComboBox", L"", 840, 120, 4095, 315, true},
    {"lblFileName", &ControlOf<&frmCD::lblFileName>, L"Static", L"File&name:", 120, 2910, 1050, 270, false},
    {"txtFilename", &ControlOf<&frmCD::txtFilename>, L"Edit", L"", 1200, 2880, 4095, 285, true},
    {"lblLookin", &ControlOf<&frmCD::lblLookin>, L"Static", L"Look &in:", 120, 120, 690, 330, false},
    {"lblFileType", &ControlOf<&frmCD::lblFileType>, L"Static", L"Files of &Type:", 120, 3210, 1050, 435, false},
    {"cboFilter", &ControlOf<&frmCD::cboFilter>, L"ComboBox", L"", 1200, 3240, 4095, 315, true},
    {"cmdCanc", &ControlOf<&frmCD::cmdCanc>, L"Button", L"&Cancel", 5400, 2880, 735, 285, true},
    {"cmdOpen", &ControlOf<&frmCD::cmdOpen>, L"Button", L"&Open", 5400, 3240, 735, 285, true},
};

// Half a pixel in twips: a rectangle read back in pixels matches the design to the pixel.
float HalfPixelX() { return PixelsToTwipsX(1) / 2; }
float HalfPixelY() { return PixelsToTwipsY(1) / 2; }

class FrmCDLayout : public testing::Test {
protected:
  std::shared_ptr<frmCD> form = LoadedDialogWithSampleItems();
};

TEST_F(FrmCDLayout, EveryControlHasItsClassCaptionPlaceAndSize) {
  for (const DesignedControl &designed : kDesign) {
    SCOPED_TRACE(designed.name);
    const HWND window = designed.control(*form).hWnd();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetParent(window), form->hWnd());
    EXPECT_EQ(ClassNameOf(window), designed.className);
    EXPECT_EQ(TextOf(window), designed.caption);
    const TwipsRect place = RectInTwips(window);
    EXPECT_NEAR(place.left, designed.left, HalfPixelX());
    EXPECT_NEAR(place.top, designed.top, HalfPixelY());
    EXPECT_NEAR(place.width, designed.width, HalfPixelX());
    EXPECT_NEAR(place.height, designed.height, HalfPixelY());
  }
}

TEST_F(FrmCDLayout, TabOrderIsTheDesignedOneAndLabelsTakeNoFocus) {
  const std::vector<Control *> &order = form->TabOrder();
  ASSERT_EQ(order.size(), std::size(kDesign));
  for (std::size_t index = 0; index < order.size(); ++index) {
    SCOPED_TRACE(kDesign[index].name);
    EXPECT_EQ(order[index], &kDesign[index].control(*form));
    EXPECT_EQ((GetWindowLongW(order[index]->hWnd(), GWL_STYLE) & WS_TABSTOP) != 0, kDesign[index].tabStop);
    EXPECT_EQ(GetDlgCtrlID(order[index]->hWnd()), 100 + static_cast<int>(index));
  }
}

TEST_F(FrmCDLayout, WindowHasAFixedSingleBorderAndTheDesignedClientArea) {
  const HWND window = form->hWnd();
  EXPECT_EQ(ClassNameOf(window), kFormClassName);
  EXPECT_EQ(form->Caption(), L"Form1");
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  EXPECT_TRUE(style & WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_FALSE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
  EXPECT_FALSE(IsWindowVisible(window)) << "loading alone does not show the window";
  RECT client;
  GetClientRect(window, &client);
  EXPECT_NEAR(PixelsToTwipsX(client.right), 6225, HalfPixelX());
  EXPECT_NEAR(PixelsToTwipsY(client.bottom), 3660, HalfPixelY());
}

TEST_F(FrmCDLayout, NoControlIsADefaultOrCancelButton) {
  EXPECT_EQ(GetDlgItem(form->hWnd(), IDOK), nullptr);
  EXPECT_EQ(GetDlgItem(form->hWnd(), IDCANCEL), nullptr);
  for (const DesignedControl &designed : kDesign) {
    SCOPED_TRACE(designed.name);
    const LONG style = GetWindowLongW(designed.control(*form).hWnd(), GWL_STYLE);
    if (std::wstring(designed.className) == L"Button") {
      EXPECT_NE(style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
      EXPECT_EQ(SendMessageW(designed.control(*form).hWnd(), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, 0);
    }
  }
}

TEST_F(FrmCDLayout, OpenAndCancelAreCheckBoxesDrawnAsButtonsAndStartClear) {
  for (const CheckBox *box : {&form->cmdOpen, &form->cmdCanc}) {
    const LONG style = GetWindowLongW(box->hWnd(), GWL_STYLE);
    EXPECT_TRUE(style & BS_PUSHLIKE);
    EXPECT_EQ(style & BS_TYPEMASK, BS_CHECKBOX);
    EXPECT_EQ(box->Value(), 0);
  }
}

// The mask colour: the light grey of the folder's checkerboard shows the background when the list
// draws the folder.
void ExpectLightGreyDrawnTransparent(const ImageList &images) {
  const BitmapPixels folder = PixelsOf(images.ListImages(1).Picture().Handle());
  const auto grey = std::find(folder.pixels.begin(), folder.pixels.end(), DWORD{0xC0C0C0});
  ASSERT_NE(grey, folder.pixels.end());
  const int x = static_cast<int>(grey - folder.pixels.begin()) % folder.width;
  const int y = static_cast<int>(grey - folder.pixels.begin()) / folder.width;
  const UniqueDC canvas(CreateCompatibleDC(nullptr));
  BITMAPINFO format{};
  format.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, -16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void *bits = nullptr;
  const UniqueBitmap target(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
  const SelectionRestore selected = SelectInto(canvas.get(), target.get());
  std::fill_n(static_cast<DWORD *>(bits), 16 * 16, DWORD{0xFF00FF});
  ImageList_Draw(images.Handle(), 0, canvas.get(), 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(GetPixel(canvas.get(), x, y), RGB(255, 0, 255)) << "light grey at " << x << "," << y;
}

TEST_F(FrmCDLayout, ImageListHoldsSixWholePicturesAndDrawsSixteenPixelImages) {
  const ImageList &images = form->ImageList1;
  ASSERT_EQ(images.Count(), 6);
  EXPECT_EQ(ImageList_GetImageCount(images.Handle()), 6);
  ExpectLightGreyDrawnTransparent(images);
  int width = 0;
  int height = 0;
  ImageList_GetIconSize(images.Handle(), &width, &height);
  EXPECT_EQ(width, 16);
  EXPECT_EQ(height, 16);
  const struct {
    int width, height, bitsPerPixel;
  } stored[] = {{16, 16, 4}, {16, 16, 4}, {19, 18, 24}, {19, 18, 24}, {19, 18, 24}, {19, 18, 24}};
  for (int index = 1; index <= 6; ++index) {
    SCOPED_TRACE(index);
    BITMAP info{};
    ASSERT_NE(GetObjectW(images.ListImages(index).Picture().Handle(), sizeof(info), &info), 0);
    EXPECT_EQ(info.bmWidth, stored[index - 1].width);
    EXPECT_EQ(info.bmHeight, stored[index - 1].height);
    EXPECT_EQ(info.bmBitsPixel, stored[index - 1].bitsPerPixel);
  }
  EXPECT_THROW(images.ListImages(0), IndexOutOfRange);
  EXPECT_THROW(images.ListImages(7), IndexOutOfRange);
}

TEST_F(FrmCDLayout, ButtonsShowTheirDesignedPictures) {
  // Shown with their light grey field clear, where the button's face shows.
  const auto shown = [](const PictureButton &button) { return ShownPicture(button.hWnd(), 0xC0C0C0); };
  EXPECT_EQ(shown(form->cmdList), PixelsOf(form->ImageList1.ListImages(3).Picture().Handle()));
  EXPECT_EQ(shown(form->cmdReport), PixelsOf(form->ImageList1.ListImages(5).Picture().Handle()));
  const BitmapPixels back = shown(form->cmdBack);
  EXPECT_EQ(back, PixelsOf(form->cmdBack.Picture().Handle()));
  EXPECT_EQ(back.width, 19);
  EXPECT_EQ(back.height, 18);
  for (const PictureButton *button : {&form->cmdBack, &form->cmdList, &form->cmdReport}) {
    const LONG style = GetWindowLongW(button->hWnd(), GWL_STYLE);
    EXPECT_TRUE(style & BS_ICON);
  }
}

TEST_F(FrmCDLayout, ListViewHasItsDesignedSettings) {
  const HWND list = form->LV.hWnd();
  const LONG style = GetWindowLongW(list, GWL_STYLE);
  EXPECT_FALSE(style & LVS_SINGLESEL) << "several items can be selected";
  EXPECT_TRUE(style & LVS_OWNERDATA);
  EXPECT_TRUE(style & LVS_SHAREIMAGELISTS) << "the image list belongs to the form";
  EXPECT_EQ(style & LVS_TYPEMASK, LVS_LIST);
  EXPECT_EQ(form->LV.View(), ViewMode::List);
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(list, LVM_GETIMAGELIST, LVSIL_NORMAL, 0)),
            form->ImageList1.Handle());
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0)),
            form->ImageList1.Handle());
  EXPECT_EQ(static_cast<COLORREF>(SendMessageW(list, LVM_GETTEXTCOLOR, 0, 0)), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(static_cast<COLORREF>(SendMessageW(list, LVM_GETBKCOLOR, 0, 0)), GetSysColor(COLOR_WINDOW));

  wchar_t header[64] = {};
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.pszText = header;
  column.cchTextMax = 64;
  ASSERT_TRUE(SendMessageW(list, LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column)));
  EXPECT_STREQ(header, L"MP3 Filename");
  EXPECT_NEAR(PixelsToTwipsX(column.cx), 6000, HalfPixelX() * 2) << "10583 HIMETRIC";
  EXPECT_FALSE(SendMessageW(list, LVM_GETCOLUMNW, 1, reinterpret_cast<LPARAM>(&column))) << "one column only";
}

TEST_F(FrmCDLayout, ListShowsItemsWithTheirTextsAndImages) {
  const HWND list = form->LV.hWnd();
  ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 5);
  for (const ViewMode view : {ViewMode::List, ViewMode::Report}) {
    form->LV.SetView(view);
    wchar_t text[64] = {};
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = 3;
    item.pszText = text;
    item.cchTextMax = 64;
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_STREQ(text, L"Readme.txt");
    EXPECT_EQ(item.iImage, 1) << "image 2 (document), counted from 0 by the control";
    item.iItem = 0;
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_STREQ(text, L"Music");
    EXPECT_EQ(item.iImage, 0) << "image 1 (folder)";
  }
}

TEST(FrmCD, EveryEventIsWiredToItsHandlerAndTheVariablesStartEmpty) {
  const auto form = std::make_shared<frmCD>(std::make_shared<DialogSettings>());
  EXPECT_EQ(form->Caption(), L"Form1");
  EXPECT_TRUE(form->Load && form->QueryUnload && form->Unload);
  EXPECT_TRUE(form->LV.ItemClick && form->LV.MouseDown && form->LV.DblClick);
  EXPECT_TRUE(form->cmdBack.Click && form->cmdList.Click && form->cmdReport.Click);
  EXPECT_TRUE(form->cboPath.Click && form->cboPath.KeyPress && form->cboPath.LostFocus && form->cboFilter.Click);
  EXPECT_TRUE(form->KeyPreview && form->KeyDown && form->LV.KeyDown);
  EXPECT_TRUE(form->cmdCanc.Click && form->cmdOpen.Click);
  EXPECT_EQ(form->CurrentPattern(), L"*.*") << "no filter chosen: every name";
  EXPECT_EQ(form->LastMouseX, 0);
  EXPECT_EQ(form->LastMouseY, 0);
}

} // namespace
