#pragma once

#include "dialog/toolkit/buttons.h"
#include "dialog/toolkit/combo_box.h"
#include "dialog/toolkit/form.h"
#include "dialog/toolkit/image_list.h"
#include "dialog/toolkit/list_view.h"
#include "dialog/toolkit/text_controls.h"
#include "listing/folder_read.h"
#include "settings/dialog_settings.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The images of ImageList1, by their index from 1: the list's two icons, whose number tells an
// item's kind, then the view buttons' glyphs, up and pressed.
// One filter of the "Files of Type" box: what it says and the names it lists.
struct FileFilter {
  std::wstring description;
  std::wstring pattern;
};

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
  void cboPath_LostFocus();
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

  // The folder whose entries the list shows, as the disk spells it: the path box shows it too, but
  // its text is the user's to edit. An item's full path is ItemPaths(ListedFolder()).PathOf(name).
  const std::wstring &ListedFolder() const noexcept { return listedFolder_; }
  // The pattern the folder is listed with: the chosen filter's, or every name without one.
  const std::wstring &CurrentPattern() const noexcept;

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
  // A folder item is one with the folder icon; its full path is the listed folder and its name.
  bool IsFolderItem(const ListItem &item) const;
  std::wstring FullPathOf(const ListItem &item) const;
  // The names of the selected items, in list order (frm_cd_closing.cpp).
  std::vector<std::wstring_view> SelectedNames();

  // The window's own state, which its widgets show but do not hold.
  //
  // The filters cboFilter shows, element for element (its items' data are their positions here),
  // as the window took them before it was made: a host may set another Filter while the dialog is
  // open, and that list takes effect at the next dialog. The chosen one, none before a choice.
  std::vector<FileFilter> filters_;
  std::optional<std::size_t> chosenFilter_;
  // Set by ShowFolder; from before the window is made, the folder of the first listing.
  std::wstring listedFolder_;
  // The first listing, decided once before the window is made: the filter it lists with (none
  // without a filter list) and its reading, started then so that the folder is read while the
  // window is made. ShowFolder takes the reading over when it lists that folder in that way, and
  // an unload stops it.
  std::optional<std::size_t> firstFilter_;
  std::unique_ptr<FolderRead> firstRead_;
};
