// Opening the dialog and showing a folder: the window's load, the filter choice, and the one
// road to a listing, ShowFolder.
#include "dialog/frm_cd.h"
#include "dialog/toolkit/busy_spell.h"
#include "helpers/letter_case.h"
#include "helpers/proper_case.h"
#include "helpers/stored_case.h"
#include "helpers/system_paths.h"
#include "helpers/text_helpers.h"
#include "listing/folder_read.h"
#include "settings/dialog_settings.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace {
// The items of a listing: each entry's name, as the listing returned it, with the folder or the
// document image. Paths are built from the name, so it must name the entry on disk exactly (two
// names that differ only in letter case are two entries on a case-sensitive folder); the list
// shows it in proper case. The names stay where the listing put them.
std::vector<ListItemRecord> ItemsOf(const FolderEntries &listed) {
  std::vector<ListItemRecord> records;
  records.reserve(listed.entries.size());
  for (const EntryRef entry : listed.entries) {
    const int image = ImageIndex(entry.folder ? ImageSlot::Folder : ImageSlot::Document);
    records.push_back({entry.Name(), image, image});
  }
  return records;
}

// The folder as the host named it: InitDir holds its proper case, which on a case-sensitive file
// system may name another folder (docs beside Docs), or none.
const std::wstring &StartFolderOf(const DialogSettings &settings) {
  return ProperCase(settings.StartFolder) == settings.InitDir ? settings.StartFolder : settings.InitDir;
}

// The position of the filter the first listing is made with, of the given number: FilterIndex's, or
// the first one's where FilterIndex names none (past the last, or negative).
std::size_t FilterListedFirst(std::int32_t filterIndex, std::size_t filters) {
  return filterIndex < 0 || static_cast<std::size_t>(filterIndex) >= filters ? 0
                                                                             : static_cast<std::size_t>(filterIndex);
}

// The filters of the store, each description with its pattern; none before a filter list is accepted.
std::vector<FileFilter> FiltersOf(const DialogSettings &settings) {
  std::vector<FileFilter> filters;
  if (!settings.FilterSet() || !settings.FilterPatterns)
    return filters;
  const std::vector<std::wstring> &names = *settings.FilterNames;
  const std::vector<std::wstring> &patterns = *settings.FilterPatterns;
  assert(names.size() == patterns.size() && "the filter text is parsed into pairs");
  const std::size_t count = std::min(names.size(), patterns.size());
  filters.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    filters.push_back({names[i], patterns[i]});
  return filters;
}

// Made as the file loads, not in a guarded static: a guard is the thread runtime's, which can fail.
// The text fits in the string itself, so making it allocates nothing.
const std::wstring kEveryName = L"*.*";

const std::wstring &EveryName() noexcept { return kEveryName; }
} // namespace

const std::wstring &frmCD::CurrentPattern() const noexcept {
  return chosenFilter_ ? filters_[*chosenFilter_].pattern : EveryName();
}

// What the window lists first is decided here, once: Form_Load shows it. The reading thread works
// on copies: the store stays this thread's alone.
void frmCD::BeforeWindow() {
  firstRead_.reset();
  const DialogSettings &settings = *Settings;
  filters_ = FiltersOf(settings);
  chosenFilter_.reset();
  firstFilter_.reset();
  if (!filters_.empty())
    firstFilter_ = FilterListedFirst(settings.FilterIndex, filters_.size());
  const std::wstring &pattern = firstFilter_ ? filters_[*firstFilter_].pattern : EveryName();
  // The path as ShowFolder will list it: its stored case is asked now, so that the listing need not
  // ask the file system again while the reading holds the folder (Wine lets one thread at a time
  // into a folder's entries: the ask would wait for the whole read).
  firstRead_ = std::make_unique<FolderRead>(PathInStoredCase(StartFolderOf(settings)),
                                            settings.DirectoriesOnly != VARIANT_FALSE, pattern);
  listedFolder_ = firstRead_->Path();
}

void frmCD::Form_Load() {
  DialogSettings &settings = *Settings;
  Move(settings.DialogX, settings.DialogY);
  // A position off every screen would leave the host disabled behind a window nobody can reach.
  KeepInWorkArea();
  SetCaption(settings.DialogCaption);
  for (const std::wstring &root : GetDriveRoots()) {
    if (root.empty()) {
      break;
    }
    cboPath.AddItem(UpperCase(root));
  }
  cboPath.SetText(ListedFolder());

  if (!firstFilter_) {
    ShowFolder(ListedFolder());
    return;
  }
  for (std::size_t i = 0; i < filters_.size(); ++i) {
    cboFilter.AddItem(filters_[i].description);
    cboFilter.SetItemData(cboFilter.NewIndex(), static_cast<LPARAM>(i));
  }
  const auto lastIndex = static_cast<std::int32_t>(filters_.size()) - 1;
  if (settings.FilterIndex > lastIndex) {
    settings.FilterIndex = 0;
  }
  // The box holds the filters as added: a filter's position is its place in the box. A negative
  // index names no filter; the first one is listed with then.
  cboFilter.SetListIndex(static_cast<int>(*firstFilter_));
}

void frmCD::cboFilter_Click() {
  const int position = cboFilter.ListIndex();
  if (position < 0) {
    return;
  }
  const auto k = static_cast<std::size_t>(cboFilter.ItemData(position));
  if (k >= filters_.size()) {
    return;
  }
  chosenFilter_ = k;
  ShowFolder(ListedFolder());
}

void frmCD::ShowFolder(const std::wstring &named) {
  // Listed, shown and handed on as the disk holds it: every path the dialog returns starts so.
  // The first reading's path was put so as it started.
  const std::wstring path = firstRead_ && named == firstRead_->Path() ? named : PathInStoredCase(named);
  SetMousePointer(PointerShape::Hourglass);
  listedFolder_ = path;
  cboPath.SetText(path);
  AddToPathList(path);
  LV.ListItems().Clear();

  // A huge folder takes seconds: meanwhile the thread answers the system, and runs no handler.
  const BusySpell listing;
  const bool foldersOnly = Settings->DirectoriesOnly != VARIANT_FALSE;
  std::unique_ptr<FolderRead> read = std::move(firstRead_);
  if (!read || !read->IsFor(path, foldersOnly, CurrentPattern())) {
    read.reset();
    read = std::make_unique<FolderRead>(path, foldersOnly, CurrentPattern());
  }
  // The labels are measured on the reading's thread as the names come, rather than here once all
  // have come.
  read->MeasureNamesWith(LV.LabelMeasure());
  FolderEntries listed = read->Take(&BusySpell::LookAtQueue);
  // The reading's thread has ended its work; its end is waited for once the list is set up.
  if (listed.entries.empty()) {
    SetMousePointer(PointerShape::Default);
    return;
  }
  // The entries come in the order of their texts (folders first, by code unit), as SortEntries
  // would leave them.
  std::vector<ListItemRecord> records = ItemsOf(listed);
  std::vector<EntryRef>().swap(listed.entries);
  ListItemCollection &items = LV.ListItems();
  items.Assign(std::move(listed.names), std::move(records), listed.measured);
  items.Prepare(&BusySpell::LookAtQueue);
  read.reset();

  const ListItem first = items(1);
  LV.SetSelectedItem(first);
  first.EnsureVisible();
  first.SetSelected(false);
  SetMousePointer(PointerShape::Default);
}

void frmCD::AddToPathList(const std::wstring &path) {
  const std::wstring upperPath = UpperCase(path);
  for (int i = 0; i < cboPath.ListCount(); ++i) {
    if (upperPath == UpperCase(cboPath.List(i))) {
      return;
    }
  }
  cboPath.AddItem(path);
}
