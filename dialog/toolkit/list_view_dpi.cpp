// The list at a new DPI: its columns' widths and its labels' measures taken anew.
#include "dialog/toolkit/list_view.h"
#include "dialog/toolkit/twips.h"

void ListView::FollowDpi() {
  Control::FollowDpi();
  if (hWnd() == nullptr || Parent() == nullptr)
    return;
  const CodeChange change(*this);
  for (std::size_t position = 0; position < columnWidths_.size(); ++position) {
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = HimetricToPixelsAt(columnWidths_[position], Parent()->Dpi());
    Send(LVM_SETCOLUMNW, position, reinterpret_cast<LPARAM>(&column));
  }
  measuredItems_ = 0;
  widestLabel_ = 0;
  ++labelLooks_;
  listColumnWidth_ = 0;
  countStale_ = !items_.empty();
  SyncItemCount();
  ApplyListColumnWidth();
}
