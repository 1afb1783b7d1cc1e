#pragma once

#include "dialog/toolkit/buttons.h"
#include "dialog/toolkit/combo_box.h"
#include "dialog/toolkit/form.h"
#include "dialog/toolkit/image_list.h"
#include "dialog/toolkit/list_view.h"
#include "dialog/toolkit/text_controls.h"
#include "helpers/folder_read.h"
#include "settings/dialog_settings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The images of ImageList1, by their index from 1: the list's two icons, whose number tells an
// item's kind, then the view buttons' glyphs, up and pressed.
enum class ImageSlot : int { Folder = 1, Document = 2, ListUp = 3, ListPressed = 4, ReportUp = 5, ReportPressed = 6 };
constexpr int ImageIndex(ImageSlot slot) noexcept { return static_cast<int>(slot); }

// The file dialog window: its controls, its image list and its form-level variables, with
// every event wired to its handler. Laid out in frm_cd_layout.cpp; the view buttons' handlers
// are in frm_cd_view_buttons.cpp, the keys' in frm_cd_keys.cpp, the others in the handler files.
class frmCD : public Form {
public:
  // The window of the control whose thread's store is `settings`: it reads the settings there and
  // writes the results there.
  explicit frmCD(std::shared_ptr<DialogSettings> settings);

  // Controls, in tab order.
  ListView LV;
  PictureButton cmdBack;
  PictureButton cmdList;
  PictureButton cmdReport;
  ComboBox cboPath;
  Label lblFileName;
  TextBox txtFilename;
  Label lblLookin;
  Label lblFileType;
  ComboBox cboFilter;
  CheckBox cmdCanc;
  CheckBox cmdOpen;
  ImageList ImageList1;

  // The store the window reads and writes.
  const std::shared_ptr<DialogSettings> Settings;

  // Form-level variables.
  std::wstring CurrentPattern;
  // The patterns of the filters cboFilter shows, element for element, as the window loaded them.
  std::vector<std::wstring> ShownFilterPatterns;
  std::int32_t LastMouseX = 0;
  std::int32_t LastMouseY = 0;

  // Event handlers.
  void Form_Load();
  void Form_QueryUnload(int &Cancel, UnloadCause UnloadMode);
  void Form_Unload(int &Cancel);
  void Form_KeyDown(int &KeyCode, ShiftState Shift);
  void cboFilter_Click();
  void cboPath_Click();
  void cboPath_KeyPress(int &KeyAscii);
  void cmdBack_Click();
  void cmdList_Click();
  void cmdReport_Click();
  void cmdOpen_Click();
  void cmdCanc_Click();
  void LV_ItemClick(ListItem Item);
  void LV_MouseDown(MouseButton Button, ShiftState Shift, float x, float y);
  void LV_DblClick();
  void LV_KeyDown(int &KeyCode, ShiftState Shift);

  // Procedures.
  void ShowFolder(const std::wstring &path);
  void AddToPathList(const std::wstring &path);

protected:
  void BeforeWindow() override;
  void CreateControls() override;
  // At a new DPI: the pictures drawn for it in the image list, the list and the buttons.
  void DpiChanged() override;

private:
  void WireEvents();
  // The labels name their boxes, for screen readers and access keys (frm_cd_keys.cpp).
  void NameTheBoxes();
  // frm_cd_layout.cpp: the pictures of the set for a DPI, in ImageList1; a picture of that set.
  void TakePictureSet(int dpi);
  StdPicture DesignPicture(int resourceId) const;
  int pictureSetOffset_ = -1;
  // A folder item is one with the folder icon; its full path is the path box's folder and its name.
  bool IsFolderItem(const ListItem &item) const;
  std::wstring FullPathOf(const ListItem &item) const;
  // The names of the selected items, in list order (frm_cd_closing.cpp).
  std::vector<std::wstring_view> SelectedNames();

  // The first listing's reading, started before the window is made so that the folder is read
  // while it is; ShowFolder takes it over when it lists that folder in that way, and an unload
  // stops it.
  std::unique_ptr<FolderRead> firstRead_;
  // The folder as named when that reading started: its stored case was asked then, so that the
  // listing need not ask the file system again while the reading holds the folder (Wine lets one
  // thread at a time into a folder's entries: the ask would wait for the whole read).
  std::wstring firstNamed_;
};
