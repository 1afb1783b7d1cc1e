// Opening the dialog and showing a folder: the window's load, the filter choice, and the one
// road to a listing, ShowFolder.
#include "control/dialog_settings.h"
#include "dialog/frm_cd.h"
#include "helpers/entry_sort.h"
#include "helpers/folder_listing.h"
#include "helpers/letter_case.h"
#include "helpers/proper_case.h"
#include "helpers/text_helpers.h"

#include <vector>

void frmCD::Form_Load() {
  DialogSettings &settings = ThreadSettings();
  Move(settings.DialogX, settings.DialogY);
  SetCaption(settings.DialogCaption);
  for (const std::wstring &root : GetDriveRoots()) {
    if (root.empty()) {
      break;
    }
    cboPath.AddItem(UpperCase(root));
  }
  cboPath.SetText(settings.InitDir);

  if (!settings.FilterSet) {
    CurrentPattern = L"*.*";
    ShowFolder(settings.InitDir);
    return;
  }
  const std::vector<std::wstring> &names = *settings.FilterNames;
  for (std::size_t i = 0; i < names.size(); ++i) {
    cboFilter.AddItem(names[i]);
    cboFilter.SetItemData(cboFilter.NewIndex(), static_cast<LPARAM>(i));
  }
  const auto lastIndex = static_cast<std::int32_t>(names.size()) - 1;
  if (settings.FilterIndex > lastIndex) {
    settings.FilterIndex = 0;
  }
  // A negative index names no filter; the first one is listed with then.
  cboFilter.SetListIndex(settings.FilterIndex >= 0 ? settings.FilterIndex : 0);
}

void frmCD::cboFilter_Click() {
  const auto k = static_cast<std::size_t>(cboFilter.ItemData(cboFilter.ListIndex()));
  CurrentPattern = (*ThreadSettings().FilterPatterns)[k];
  ShowFolder(cboPath.Text());
}

void frmCD::ShowFolder(std::wstring path) {
  SetMousePointer(kHourglassPointer);
  cboPath.SetText(path);
  AddToPathList(path);
  LV.ListItems().Clear();

  DialogSettings &settings = ThreadSettings();
  std::vector<std::wstring> entries;
  ListFolder(path, entries, settings.DirectoriesOnly != VARIANT_FALSE, CurrentPattern);
  if (settings.EntryCount == 0) {
    SetMousePointer(kDefaultPointer);
    return;
  }
  SortEntries(entries);

  const std::int32_t count = settings.EntryCount;
  ListItemCollection &items = LV.ListItems();
  items.Reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    const std::wstring &entry = entries[static_cast<std::size_t>(i)];
    if (entry.front() == L'<') {
      const std::wstring_view inner = std::wstring_view(entry).substr(1, entry.size() - 2);
      items.Add(ProperCase(LastPathPartView(inner)), 1, 1);
    } else {
      items.Add(ProperCase(LastPathPartView(entry)), 2, 2);
    }
  }

  const ListItem first = items(1);
  LV.SetSelectedItem(first);
  first.EnsureVisible();
  first.SetSelected(false);
  SetMousePointer(kDefaultPointer);
}

void frmCD::AddToPathList(std::wstring path) {
  const std::wstring upperPath = UpperCase(path);
  for (int i = 0; i < cboPath.ListCount(); ++i) {
    if (upperPath == UpperCase(cboPath.List(i))) {
      return;
    }
  }
  cboPath.AddItem(path);
}
