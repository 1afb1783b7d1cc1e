// What the control knows of the items, learnt once before it next shows or reads them: their
// count, and the labels' widths, measured here rather than by the control, which give list view's
// columns their width.
#include "dialog/toolkit/label_width_meter.h"
#include "dialog/toolkit/list_view.h"
#include "dialog/toolkit/system_libraries.h"
#include "win/scope_exit.h"
#include "win/unique_handle.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace {
// An item of list view is its small icon, its label and the control's gaps around them.
constexpr int kListItemPadding = 26;
constexpr int kNarrowestListColumn = 64;
constexpr std::size_t kItemsBetweenLooks = 1 << 16;

// The wider of widest and the label the format makes of the name (the name itself without a
// format). label is the buffer the label is made in, so that measuring allocates nothing per name.
int WiderLabel(LabelWidthMeter &meter, LabelFormat format, int widest, std::wstring_view name, std::wstring &label) {
  if (format == nullptr)
    return std::max(widest, meter.Width(name));
  // A format changes letter case only: a name no wider in any spelling than the widest label so
  // far cannot be the widest, and most names of a big folder need no label made.
  if (meter.WidestSpelling(name) <= widest)
    return widest;
  label.assign(name);
  format(label, label.data());
  return std::max(widest, meter.Width(label));
}

// A label measure's own copy of the font, with the meter on it and its label buffer, made where
// the measure first runs: a reading that ends before its measure comes never runs it.
class LabelMeasuring {
public:
  LabelMeasuring(const LOGFONTW &font, LabelFormat format) : description_(font), format_(format) {}

  int Wider(int widest, std::wstring_view name) {
    if (!meter_) {
      font_.reset(CreateFontIndirectW(&description_));
      meter_.emplace(font_.get());
    }
    return WiderLabel(*meter_, format_, widest, name, label_);
  }

private:
  LOGFONTW description_;
  LabelFormat format_;
  UniqueFont font_;
  std::optional<LabelWidthMeter> meter_;
  std::wstring label_;
};
} // namespace

void ListView::PrepareItems(const std::function<void()> &look) { SyncItemCount(&look); }

void ListView::SyncItemCount(const std::function<void()> *look) {
  if (hWnd() == nullptr || !countStale_ || syncingCount_)
    return;
  syncingCount_ = true;
  // A look may throw (the work it serves has gone): the list is left as it stands, measures taken
  // so far kept.
  const ScopeExit endSync([this] { syncingCount_ = false; });
  const CodeChange change(*this);
  // With fewer items than come between two looks, or every label measured already (as the
  // reading measures them), no look comes while the labels are measured, and nothing sees the list
  // meanwhile: the column takes its width first, and the control learns the count once. It draws
  // nothing until the end, where it lays its scroll bar out once, for that width and count, rather
  // than at each step. More labels to measure take long enough that the list shows the items
  // meanwhile: the control learns the count first.
  if (items_.size() < kItemsBetweenLooks || measuredItems_ >= items_.size()) {
    const RedrawPause pause(*this);
    if (!metricsTaken_ && !items_.empty())
      PrepareItemMetrics();
    MeasureLabels(nullptr);
    countStale_ = false;
    SetListColumnWidth();
    Send(LVM_SETITEMCOUNT, items_.size(), LVSICF_NOSCROLL);
    return;
  }
  if (!metricsTaken_ && !items_.empty())
    PrepareItemMetrics();
  Send(LVM_SETITEMCOUNT, items_.size(), LVSICF_NOSCROLL);
  MeasureLabels(look);
  countStale_ = false;
  ApplyListColumnWidth();
}

void ListView::MeasureLabels(const std::function<void()> *look) {
  if (measuredItems_ >= items_.size())
    return;
  LabelWidthMeter meter(reinterpret_cast<HFONT>(Send(WM_GETFONT, 0, 0)));
  std::wstring label;
  for (; measuredItems_ < items_.size(); ++measuredItems_) {
    if (look != nullptr && *look && measuredItems_ % kItemsBetweenLooks == kItemsBetweenLooks - 1)
      (*look)();
    widestLabel_ = WiderLabel(meter, labelFormat_, widestLabel_, NameOf(items_[measuredItems_]), label);
  }
}

NameMeasure ListView::LabelMeasure() {
  LOGFONTW description{};
  const auto font = reinterpret_cast<HFONT>(Send(WM_GETFONT, 0, 0));
  if (hWnd() == nullptr || font == nullptr || GetObjectW(font, sizeof(description), &description) == 0)
    return nullptr;
  labelMeasureLooks_ = labelLooks_;
  auto measuring = std::make_shared<LabelMeasuring>(description, labelFormat_);
  return [measuring](int widest, std::wstring_view name) { return measuring->Wider(widest, name); };
}

// In list view the control sizes its columns to the widest label. Left to itself it measures
// every item's label at its first paint with items, and again at each switch of the view:
// seconds for 100,000 items. So it takes its first measures while it holds one item, it
// changes the view while it holds none, and the column width comes from the labels measured
// here.
void ListView::PrepareItemMetrics() {
  Send(LVM_SETITEMCOUNT, 1, LVSICF_NOSCROLL);
  UniqueDC canvas;
  UniqueBitmap pixel;
  {
    const UniqueWindowDC screen = WindowDCOf(hWnd());
    canvas.reset(CreateCompatibleDC(screen.get().handle));
    pixel.reset(CreateCompatibleBitmap(screen.get().handle, 1, 1));
  }
  const SelectionRestore selected = SelectInto(canvas.get(), pixel.get());
  Send(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.get()), PRF_CLIENT);
  metricsTaken_ = true;
}

// The columns of list view are as wide as the widest label, but never wider than the list: the
// control scrolls list view a whole column at a time, so a wider column would leave the end of
// every label, and under Wine the columns beyond the first, with no scroll range to reach them.
// A longer label ends in an ellipsis instead, as the control draws any label cut short.
//
// Wine's list takes a new column width without laying out its scroll bar again: the range and
// the page stay those of the old width, and the columns past them cannot be scrolled to. Telling
// it its item count again makes it lay the scroll bar out for the width.
void ListView::ApplyListColumnWidth() {
  if (!SetListColumnWidth())
    return;
  const CodeChange change(*this);
  Send(LVM_SETITEMCOUNT, static_cast<WPARAM>(Send(LVM_GETITEMCOUNT, 0, 0)), LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
}

bool ListView::SetListColumnWidth() {
  if (view_ != ViewMode::List || hWnd() == nullptr)
    return false;
  RECT client{};
  GetClientRect(hWnd(), &client);
  int iconWidth = 0;
  int iconHeight = 0;
  const auto icons = reinterpret_cast<HIMAGELIST>(Send(LVM_GETIMAGELIST, LVSIL_SMALL, 0));
  const CommonControlsFunctions *commonControls = CommonControls();
  if (icons == nullptr || commonControls == nullptr ||
      !commonControls->ImageList_GetIconSize(icons, &iconWidth, &iconHeight))
    iconWidth = 0;
  int width = std::max(kNarrowestListColumn, widestLabel_ + iconWidth + kListItemPadding);
  if (client.right > 0)
    width = std::min(width, static_cast<int>(client.right));
  if (width == listColumnWidth_)
    return false;
  listColumnWidth_ = width;
  const CodeChange change(*this);
  Send(LVM_SETCOLUMNWIDTH, 0, width);
  return true;
}
