// The report view's header, whose texts the list draws itself.
#include "dialog/toolkit/list_view.h"

#include <iterator>

// The header measures a column's text and draws it clipped to that width; under Wine the letters
// drawn can take a few pixels more than measured (a 14-pixel font: 89 for 86), and the last
// letter was cut. So the list draws the text itself, in the whole width of the column, after the
// header has drawn the item's face and frame.
void ListView::DrawHeaderTextHere(int column) const {
  const auto header = reinterpret_cast<HWND>(Send(LVM_GETHEADER, 0, 0));
  HDITEMW item{};
  item.mask = HDI_FORMAT;
  if (column < 0 || header == nullptr ||
      !SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item)))
    return;
  item.fmt |= HDF_OWNERDRAW;
  SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
}

void ListView::DrawHeaderText(const DRAWITEMSTRUCT &drawn) const {
  wchar_t text[256] = {};
  HDITEMW item{};
  item.mask = HDI_TEXT | HDI_FORMAT;
  item.pszText = text;
  item.cchTextMax = static_cast<int>(std::size(text));
  if (!SendMessageW(drawn.hwndItem, HDM_GETITEMW, drawn.itemID, reinterpret_cast<LPARAM>(&item)))
    return;
  // The header's own margin on either side of the text.
  const int margin = static_cast<int>(SendMessageW(drawn.hwndItem, HDM_GETBITMAPMARGIN, 0, 0));
  RECT bounds = drawn.rcItem;
  InflateRect(&bounds, -margin, 0);
  if (drawn.itemState & ODS_SELECTED)
    OffsetRect(&bounds, 1, 1); // pressed, as the header moves its own texts
  UINT alignment = DT_LEFT;
  if ((item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER)
    alignment = DT_CENTER;
  else if ((item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT)
    alignment = DT_RIGHT;
  const int mode = SetBkMode(drawn.hDC, TRANSPARENT);
  const COLORREF colour = SetTextColor(drawn.hDC, GetSysColor(COLOR_BTNTEXT));
  DrawTextW(drawn.hDC, text, -1, &bounds, alignment | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  SetTextColor(drawn.hDC, colour);
  SetBkMode(drawn.hDC, mode);
}
