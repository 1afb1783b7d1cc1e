// The window as designed: frame, controls with their places (twips) and settings, the image
// list with its six pictures, and the wiring of every event to its handler.
#include "dialog/dialog_resource_ids.h"
#include "dialog/frm_cd.h"
#include "dialog/toolkit/std_picture.h"
#include "dialog/toolkit/twips.h"
#include "helpers/bidi_marks.h"

namespace {

constexpr int kClientWidth = 6225;
constexpr int kClientHeight = 3660;
constexpr OleColor kMaskLightGrey = 0xC0C0C0;
constexpr OleColor kWindowTextColor = 0x80000008;
constexpr OleColor kWindowBackColor = 0x80000005;
constexpr double kFileColumnWidthHimetric = 10583;
constexpr bool kMultiSelect = true;

// The pictures are drawn for 96, 120, 144 and 192 DPI: the window's twips grow with the DPI, and
// so do its pictures. A DPI between those takes the set of the next lower one.
struct PictureSet {
  int offset;   // from the 96 DPI resource numbers
  int iconSize; // of ImageList1's images, in pixels
};

PictureSet PicturesFor(int dpi) {
  if (dpi >= 192)
    return {IDB_AT_192_DPI, 32};
  if (dpi >= 144)
    return {IDB_AT_144_DPI, 24};
  if (dpi >= 120)
    return {IDB_AT_120_DPI, 20};
  return {0, 16};
}

// Which of the image list's pictures the button shows; 0 for none of them (the design's copy).
int ImageShownBy(const PictureButton &button, const ImageList &images) {
  for (int index = 1; index <= images.Count(); ++index)
    if (images.ListImages(index).Picture() == button.Picture())
      return index;
  return 0;
}

} // namespace

frmCD::frmCD(std::shared_ptr<DialogSettings> settings)
    : Form(FormDesign{L"Form1", kClientWidth, kClientHeight}),
      ImageList1(PicturesFor(LogicalDpi()).iconSize, PicturesFor(LogicalDpi()).iconSize, kMaskLightGrey),
      Settings(std::move(settings)) {
  TakePictureSet(LogicalDpi());
  WireEvents();
}

void frmCD::TakePictureSet(int dpi) {
  const PictureSet set = PicturesFor(dpi);
  if (set.offset == pictureSetOffset_)
    return;
  // The list lets go of the old images before they are destroyed.
  const UniqueImageList previous = ImageList1.Clear(set.iconSize, set.iconSize);
  pictureSetOffset_ = set.offset;
  // In slot order (ImageSlot).
  for (const int picture : {IDB_FOLDER, IDB_DOCUMENT, IDB_LIST_UP, IDB_LIST_PRESSED, IDB_REPORT_UP, IDB_REPORT_PRESSED})
    ImageList1.Add(DesignPicture(picture));
  if (LV.hWnd() != nullptr) {
    LV.SetIcons(ImageList1);
    LV.SetSmallIcons(ImageList1);
  }
}

StdPicture frmCD::DesignPicture(int resourceId) const { return LoadPictureResource(resourceId + pictureSetOffset_); }

void frmCD::DpiChanged() {
  // The view buttons keep showing the images they showed, up or pressed, from the new set.
  const int listShows = ImageShownBy(cmdList, ImageList1);
  const int reportShows = ImageShownBy(cmdReport, ImageList1);
  TakePictureSet(Dpi());
  cmdBack.SetPicture(DesignPicture(IDB_UP_ONE_LEVEL));
  cmdList.SetPicture(listShows > 0 ? ImageList1.ListImages(listShows).Picture() : DesignPicture(IDB_LIST_UP));
  cmdReport.SetPicture(reportShows > 0 ? ImageList1.ListImages(reportShows).Picture() : DesignPicture(IDB_REPORT_UP));
}

void frmCD::CreateControls() {
  // A window made on a monitor of another DPI starts with that DPI's pictures.
  TakePictureSet(Dpi());
  LV.Create(*this, {120, 480, 6015, 2295}, kMultiSelect);
  LV.SetIcons(ImageList1);
  LV.SetSmallIcons(ImageList1);
  LV.AddColumnHeader(L"MP3 Filename", kFileColumnWidthHimetric);
  LV.SetForeColor(kWindowTextColor);
  LV.SetBackColor(kWindowBackColor);
  LV.SetView(ViewMode::List);
  // Items keep the names as the folder listing gave them, for the paths built from them; the
  // list shows them in proper case, with any bidirectional control marked.
  LV.SetLabelFormat(&ShownNameInto);
  // Names for screen readers, which the pictures alone do not give; the buttons show theirs as
  // tooltips too.
  LV.SetAccessibleName(L"Folder Contents");

  // The pictures' light grey field was the button face of their day: the face of today's buttons
  // shows there instead.
  for (PictureButton *button : {&cmdBack, &cmdList, &cmdReport})
    button->SetMaskColor(kMaskLightGrey);
  cmdBack.Create(*this, {5040, 120, 300, 300});
  cmdBack.SetPicture(DesignPicture(IDB_UP_ONE_LEVEL));
  cmdBack.SetToolTipText(L"Up One Level");
  // The pictures stored with the view buttons are copies of images 3 and 5.
  cmdList.Create(*this, {5400, 120, 300, 300});
  cmdList.SetPicture(DesignPicture(IDB_LIST_UP));
  cmdList.SetToolTipText(L"List");
  cmdReport.Create(*this, {5760, 120, 300, 300});
  cmdReport.SetPicture(DesignPicture(IDB_REPORT_UP));
  cmdReport.SetToolTipText(L"Details");

  cboPath.Create(*this, {840, 120, 4095, 315}, ComboBox::Order::Sorted);
  // The labels end two pixels short of their neighbours, so that rounding to pixels at any DPI
  // cannot make them overlap; "Files of Type:" has room for two lines, as it wraps at 144 DPI.
  lblFileName.Create(*this, {120, 2910, 1050, 270}, L"File&name:");
  txtFilename.Create(*this, {1200, 2880, 4095, 285});
  lblLookin.Create(*this, {120, 120, 690, 330}, L"Look &in:");
  lblFileType.Create(*this, {120, 3210, 1050, 435}, L"Files of &Type:");
  cboFilter.Create(*this, {1200, 3240, 4095, 315}, ComboBox::Order::AsAdded);
  cmdCanc.Create(*this, {5400, 2880, 735, 285}, L"&Cancel");
  cmdOpen.Create(*this, {5400, 3240, 735, 285}, L"&Open");
  NameTheBoxes();
}

void frmCD::WireEvents() {
  Load = [this] { Form_Load(); };
  QueryUnload = [this](int &Cancel, UnloadCause UnloadMode) { Form_QueryUnload(Cancel, UnloadMode); };
  Unload = [this](int &Cancel) { Form_Unload(Cancel); };
  // The form sees F5 wherever the focus is.
  KeyPreview = true;
  KeyDown = [this](int &KeyCode, ShiftState Shift) { Form_KeyDown(KeyCode, Shift); };
  LV.ItemClick = [this](ListItem Item) { LV_ItemClick(Item); };
  LV.MouseDown = [this](MouseButton Button, ShiftState Shift, float x, float y) { LV_MouseDown(Button, Shift, x, y); };
  LV.DblClick = [this] { LV_DblClick(); };
  LV.KeyDown = [this](int &KeyCode, ShiftState Shift) { LV_KeyDown(KeyCode, Shift); };
  cmdBack.Click = [this] { cmdBack_Click(); };
  cmdList.Click = [this] { cmdList_Click(); };
  cmdReport.Click = [this] { cmdReport_Click(); };
  cboPath.Click = [this] { cboPath_Click(); };
  cboPath.KeyPress = [this](int &KeyAscii) { cboPath_KeyPress(KeyAscii); };
  cboPath.LostFocus = [this] { cboPath_LostFocus(); };
  cboFilter.Click = [this] { cboFilter_Click(); };
  cmdCanc.Click = [this] { cmdCanc_Click(); };
  cmdOpen.Click = [this] { cmdOpen_Click(); };
}
