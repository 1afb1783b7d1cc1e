// Combo boxes, check boxes and image lists of the toolkit, on a form of their own.
#include "dialog/toolkit/buttons.h"
#include "dialog/toolkit/combo_box.h"
#include "dialog/toolkit/form.h"
#include "dialog/toolkit/image_list.h"
#include "tests/dialog/dialog_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Narrow(const std::wstring &text) { return std::string(text.begin(), text.end()); }

class TestForm : public Form {
public:
  TestForm() : Form(FormDesign{L"Toolkit test", 6000, 3000}) {}
  ComboBox sorted;
  ComboBox unsorted;
  CheckBox box;

protected:
  void CreateControls() override {
    sorted.Create(*this, {120, 120, 3000, 315}, ComboBox::Order::Sorted);
    unsorted.Create(*this, {120, 600, 3000, 315}, ComboBox::Order::AsAdded);
    box.Create(*this, {120, 1200, 735, 285}, L"Open");
  }
};

class ToolkitControls : public testing::Test {
protected:
  void SetUp() override {
    form.LoadWindow();
    ShowWindow(form.hWnd(), SW_SHOWNOACTIVATE);
    for (ComboBox *combo : {&form.sorted, &form.unsorted}) {
      combo->Click = [this, combo] {
        clicks.push_back(std::to_string(combo->ListIndex()) + " " + Narrow(combo->Text()));
      };
    }
    form.box.Click = [this] { clicks.push_back("value " + std::to_string(form.box.Value())); };
  }

  TestForm form;
  std::vector<std::string> clicks;
};

TEST_F(ToolkitControls, ASortedComboInsertsInOrderAndTellsWhere) {
  std::vector<int> positions;
  for (const wchar_t *text : {L"M:\\", L"C:\\", L"c:\\data", L"Z:\\"}) {
    form.sorted.AddItem(text);
    positions.push_back(form.sorted.NewIndex());
  }
  EXPECT_EQ(positions, (std::vector<int>{0, 0, 1, 3}));
  ASSERT_EQ(form.sorted.ListCount(), 4);
  EXPECT_EQ(form.sorted.List(0), L"C:\\");
  EXPECT_EQ(form.sorted.List(1), L"c:\\data");
  EXPECT_EQ(form.sorted.List(2), L"M:\\");
  EXPECT_EQ(form.sorted.List(3), L"Z:\\");
  EXPECT_EQ(form.sorted.List(4), L"");
  EXPECT_TRUE(clicks.empty()) << "adding items raises nothing";
}

TEST_F(ToolkitControls, AnUnsortedComboKeepsTheOrderAndItemData) {
  for (const wchar_t *text : {L"Text files", L"All files", L"Music"}) {
    form.unsorted.AddItem(text);
    form.unsorted.SetItemData(form.unsorted.NewIndex(), form.unsorted.NewIndex() + 10);
  }
  EXPECT_EQ(form.unsorted.List(1), L"All files");
  EXPECT_EQ(form.unsorted.NewIndex(), 2);
  EXPECT_EQ(form.unsorted.ItemData(0), 10);
  EXPECT_EQ(form.unsorted.ItemData(2), 12);
  EXPECT_EQ(form.unsorted.ListIndex(), -1);
}

TEST_F(ToolkitControls, SettingTheComboPositionFromCodeRaisesClickBeforeItReturns) {
  for (const wchar_t *text : {L"First", L"Second", L"Third"})
    form.unsorted.AddItem(text);
  form.unsorted.SetListIndex(1);
  EXPECT_EQ(clicks, std::vector<std::string>{"1 Second"}) << "within the call, with the chosen text";
  form.unsorted.SetText(L"typed text");
  EXPECT_EQ(form.unsorted.Text(), L"typed text");
  EXPECT_EQ(clicks.size(), 1u) << "writing the text raises nothing";
}

TEST_F(ToolkitControls, TheUsersChoiceWithTheKeyboardRaisesClickWithTheChosenText) {
  for (const wchar_t *text : {L"B:\\", L"A:\\", L"C:\\"})
    form.sorted.AddItem(text);
  form.sorted.SetText(L"A:\\");
  COMBOBOXINFO parts{};
  parts.cbSize = sizeof(parts);
  ASSERT_TRUE(GetComboBoxInfo(form.sorted.hWnd(), &parts));
  const HWND edit = parts.hwndItem;
  ASSERT_TRUE(IsChild(form.sorted.hWnd(), edit));
  SendMessageW(edit, WM_KEYDOWN, VK_DOWN, 1);
  PumpMessages();
  ASSERT_EQ(clicks.size(), 1u);
  SendMessageW(edit, WM_KEYDOWN, VK_DOWN, 1);
  PumpMessages();
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks.back(),
            std::to_string(form.sorted.ListIndex()) + " " + Narrow(form.sorted.List(form.sorted.ListIndex())));
  EXPECT_EQ(form.sorted.Text(), form.sorted.List(form.sorted.ListIndex()));
}

TEST_F(ToolkitControls, TheUsersChoiceWithTheMouseInTheOpenedListRaisesClick) {
  for (const wchar_t *text : {L"A:\\", L"B:\\", L"C:\\"})
    form.sorted.AddItem(text);
  SendMessageW(form.sorted.hWnd(), CB_SHOWDROPDOWN, TRUE, 0);
  COMBOBOXINFO parts{};
  parts.cbSize = sizeof(parts);
  ASSERT_TRUE(GetComboBoxInfo(form.sorted.hWnd(), &parts));
  RECT item;
  SendMessageW(parts.hwndList, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
  const POINT point = CentreOf(item);
  PostMessageW(parts.hwndList, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
  PostMessageW(parts.hwndList, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
  PostMessageW(parts.hwndList, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
  PumpMessages();
  ASSERT_FALSE(clicks.empty());
  EXPECT_EQ(clicks.back(), "2 C:\\");
  EXPECT_EQ(form.sorted.Text(), L"C:\\");
}

TEST_F(ToolkitControls, ACharacterTypedInTheEditFieldRaisesKeyPressWhichCanDropIt) {
  std::vector<int> pressed;
  form.sorted.KeyPress = [&](int &KeyAscii) {
    pressed.push_back(KeyAscii);
    if (KeyAscii == 'x')
      KeyAscii = 0;
  };
  form.sorted.AddItem(L"C:\\");
  COMBOBOXINFO parts{};
  parts.cbSize = sizeof(parts);
  ASSERT_TRUE(GetComboBoxInfo(form.sorted.hWnd(), &parts));
  const HWND edit = parts.hwndItem;
  const auto type = [&](wchar_t character, UINT key) {
    SendMessageW(edit, WM_KEYDOWN, key, 1);
    SendMessageW(edit, WM_CHAR, character, 1);
    SendMessageW(edit, WM_KEYUP, key, 1u | (3u << 30));
  };
  type(L'a', 'A');
  type(L'x', 'X');
  type(L'\r', VK_RETURN);
  EXPECT_EQ(pressed, (std::vector<int>{'a', 'x', '\r'}));
  EXPECT_EQ(form.sorted.Text(), L"a") << "the x was dropped";

  // The Enter that closes the opened list is the list's.
  pressed.clear();
  SendMessageW(form.sorted.hWnd(), CB_SHOWDROPDOWN, TRUE, 0);
  ASSERT_TRUE(SendMessageW(form.sorted.hWnd(), CB_GETDROPPEDSTATE, 0, 0));
  type(L'\r', VK_RETURN);
  SendMessageW(form.sorted.hWnd(), CB_SHOWDROPDOWN, FALSE, 0);
  EXPECT_TRUE(pressed.empty());
  PumpMessages();
}

TEST_F(ToolkitControls, ACheckBoxRaisesClickOnEveryChangeWithinTheChange) {
  form.box.SetValue(1);
  EXPECT_EQ(clicks, std::vector<std::string>{"value 1"});
  form.box.SetValue(1);
  EXPECT_EQ(clicks.size(), 1u) << "no change, no Click";
  form.box.SetValue(0);
  EXPECT_EQ(clicks.back(), "value 0");
}

TEST_F(ToolkitControls, APressRaisesClickAndAResetInsideRaisesItAgain) {
  form.box.Click = [this] {
    clicks.push_back("value " + std::to_string(form.box.Value()));
    if (form.box.Value() == 1) {
      form.box.SetValue(0);
      clicks.push_back("reset done");
    }
  };
  RECT face;
  GetClientRect(form.box.hWnd(), &face);
  PostClick(form.box.hWnd(), CentreOf(face));
  PumpMessages();
  EXPECT_EQ(clicks, (std::vector<std::string>{"value 1", "value 0", "reset done"}));
  SendMessageW(form.box.hWnd(), BM_CLICK, 0, 0);
  EXPECT_EQ(clicks.size(), 6u);
  EXPECT_EQ(form.box.Value(), 0);
}

// A picture of 19 x 18 pixels: light grey with a red square in its top-left corner.
StdPicture GreyPictureWithRedCorner() {
  BITMAPINFO format{};
  format.bmiHeader = {sizeof(BITMAPINFOHEADER), 19, -18, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void *bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto *pixels = static_cast<DWORD *>(bits);
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 19; ++x)
      pixels[y * 19 + x] = x < 4 && y < 4 ? 0x00FF0000 : 0x00C0C0C0;
  return StdPicture(UniqueBitmap(bitmap));
}

TEST(UniqueImageList, DestroysTheList) {
  UniqueImageList list(ImageList_Create(16, 16, ILC_COLOR24, 1, 1));
  ASSERT_TRUE(list);
  EXPECT_EQ(ImageList_GetImageCount(list.get()), 0);
}

TEST(ImageListPictures, KeepsPicturesWholeAndDrawsTheMaskColourTransparent) {
  ImageList images(16, 16, 0xC0C0C0);
  const StdPicture picture = GreyPictureWithRedCorner();
  const BitmapPixels stored = PixelsOf(picture.Handle());
  images.Add(picture);
  EXPECT_EQ(images.ListImages(1).Picture(), picture);
  EXPECT_EQ(PixelsOf(images.ListImages(1).Picture().Handle()), stored) << "handed out whole and unchanged";

  HDC screen = GetDC(nullptr);
  HDC canvas = CreateCompatibleDC(screen);
  HBITMAP target = CreateCompatibleBitmap(screen, 16, 16);
  ReleaseDC(nullptr, screen);
  HGDIOBJ previous = SelectObject(canvas, target);
  RECT all{0, 0, 16, 16};
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(canvas, &all, white);
  DeleteObject(white);
  ImageList_Draw(images.Handle(), 0, canvas, 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(GetPixel(canvas, 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(canvas, 10, 10), RGB(255, 255, 255)) << "light grey is transparent";
  SelectObject(canvas, previous);
  DeleteObject(target);
  DeleteDC(canvas);
}

} // namespace
