// Selection, confirmation and closing: the file name box, Open, Cancel and the unload.
#include "dialog/frm_cd.h"
#include "dialog/item_paths.h"
#include "dialog/toolkit/message_box.h"
#include "helpers/text_helpers.h"
#include "settings/dialog_settings.h"

#include <string>
#include <string_view>
#include <vector>

namespace {
// The first steps of both buttons' Click: act on a press only, and put the button up again.
// The reset raises Click once more, which ends here.
bool TakePress(CheckBox &button) {
  if (button.Value() != 1) {
    return false;
  }
  button.SetValue(0);
  return true;
}
} // namespace

void frmCD::LV_ItemClick(ListItem /*Item*/) {
  std::vector<std::wstring_view> names;
  for (const ListItem item : LV.SelectedItems()) {
    names.push_back(item.Name());
  }
  // With nothing selected the box shows nothing.
  txtFilename.SetText(ItemPaths(ListedFolder()).ShownPaths(names));
}

void frmCD::cmdOpen_Click() {
  if (!TakePress(cmdOpen)) {
    return;
  }
  DialogSettings &settings = *Settings;
  const ItemPaths paths(ListedFolder());
  for (const ListItem item : LV.ListItems()) {
    if (item.Selected()) {
      paths.AppendPath(settings.FileNames, item.Name());
      settings.FileNames += L'\0';
    }
  }
  if (!settings.FileNames.empty()) {
    settings.FileNames.pop_back();
    UnloadWindow();
  } else {
    ShowMessage(L"No Files Selected", hWnd());
  }
}

void frmCD::cmdCanc_Click() {
  if (!TakePress(cmdCanc)) {
    return;
  }
  Settings->Cancelled = VARIANT_TRUE;
  UnloadWindow();
}

void frmCD::Form_QueryUnload(int & /*Cancel*/, UnloadCause UnloadMode) {
  // Closed from outside the dialog's own buttons: the host gets what Cancel gives.
  if (UnloadMode == UnloadCause::FromControlMenu || UnloadMode == UnloadCause::WindowDestroyed) {
    Settings->Cancelled = VARIANT_TRUE;
  }
}

void frmCD::Form_Unload(int & /*Cancel*/) {
  firstRead_.reset();
  LV.ListItems().Clear();
  Settings->DialogForm.reset();
}
