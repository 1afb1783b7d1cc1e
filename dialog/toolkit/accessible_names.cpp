#include "dialog/toolkit/accessible_names.h"

#include "dialog/toolkit/labelled_accessible.h"
#include "dialog/toolkit/system_libraries.h"

#include <cwctype>
#include <iterator>
#include <utility>

namespace {

// The annotation service's class and interface, and the two properties annotated; the SDK's
// import libraries do not carry all of them.
constexpr CLSID kAccPropServicesClass = {0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr IID kAccPropServicesInterface = {
    0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
constexpr MSAAPROPID kNameProperty = {0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};
constexpr MSAAPROPID kShortcutProperty = {0x7d9bceee, 0x7d1e, 0x4979, {0x93, 0x82, 0x51, 0x80, 0xf4, 0x17, 0x2c, 0x34}};
constexpr MSAAPROPID kAnnotated[] = {kNameProperty, kShortcutProperty};

} // namespace

AccessibleLabel::AccessibleLabel() = default;

AccessibleLabel::~AccessibleLabel() { Clear(); }

void AccessibleLabel::Set(HWND window, std::wstring_view name, std::wstring_view shortcut) {
  if (window != window_)
    Clear();
  window_ = window;
  name_.assign(name);
  shortcut_.assign(shortcut);
  if (served_)
    served_->Update(name_, shortcut_);
  if (window_ != nullptr && !Annotate())
    annotations_.reset();
}

// The system's own way first: with its annotations, its object for the window reads them.
bool AccessibleLabel::Annotate() {
  if (!annotations_ && FAILED(CoCreateInstance(kAccPropServicesClass, nullptr, CLSCTX_INPROC_SERVER,
                                               kAccPropServicesInterface, annotations_.put_void())))
    return false;
  const auto annotate = [&](const MSAAPROPID &property, const std::wstring &text) {
    return text.empty()
               ? annotations_->ClearHwndProps(window_, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &property, 1)
               : annotations_->SetHwndPropStr(window_, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, property,
                                              text.c_str());
  };
  if (SUCCEEDED(annotate(kNameProperty, name_)) && SUCCEEDED(annotate(kShortcutProperty, shortcut_)))
    return true;
  annotations_->ClearHwndProps(window_, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kAnnotated,
                               static_cast<int>(std::size(kAnnotated)));
  return false;
}

std::optional<LRESULT> AccessibleLabel::AnswerGetObject(WPARAM wParam, LPARAM lParam) {
  // The object id comes as a 32-bit value, whatever the width of lParam.
  if (window_ == nullptr || annotations_ || static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT))
    return std::nullopt;
  const AccessibilityFunctions *accessibility = Accessibility();
  if (accessibility == nullptr)
    return std::nullopt;
  if (!served_) {
    ComPtr<IAccessible> standard;
    if (FAILED(accessibility->CreateStdAccessibleObject(window_, OBJID_CLIENT, __uuidof(IAccessible),
                                                        standard.put_void())))
      return std::nullopt;
    served_ = Make<LabelledAccessible>(window_, std::move(standard), name_, shortcut_);
  }
  const LRESULT reply =
      accessibility->LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible *>(served_.get()));
  if (FAILED(static_cast<HRESULT>(reply)))
    return std::nullopt;
  return reply;
}

void AccessibleLabel::Clear() noexcept {
  if (annotations_ && window_ != nullptr)
    annotations_->ClearHwndProps(window_, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kAnnotated,
                                 static_cast<int>(std::size(kAnnotated)));
  annotations_.reset();
  if (served_) {
    served_->Disconnect();
    CoDisconnectObject(static_cast<IAccessible *>(served_.get()), 0);
    served_.reset();
  }
  window_ = nullptr;
}

namespace {
// The position of the access key's "&" in the caption, or npos.
std::size_t AccessKeyMark(std::wstring_view caption) {
  for (std::size_t at = 0; at + 1 < caption.size(); ++at) {
    if (caption[at] != L'&')
      continue;
    if (caption[at + 1] != L'&')
      return at;
    ++at; // "&&" shows one "&"
  }
  return std::wstring_view::npos;
}
} // namespace

wchar_t AccessKeyOf(std::wstring_view caption) {
  const std::size_t mark = AccessKeyMark(caption);
  return mark == std::wstring_view::npos ? L'\0' : static_cast<wchar_t>(std::towupper(caption[mark + 1]));
}

std::wstring WithoutAccessKeyMark(std::wstring_view caption) {
  std::wstring shown;
  shown.reserve(caption.size());
  for (std::size_t at = 0; at < caption.size(); ++at) {
    if (caption[at] == L'&' && at + 1 < caption.size())
      ++at;
    shown += caption[at];
  }
  return shown;
}

std::wstring AccessKeyShortcut(wchar_t key) { return key == L'\0' ? std::wstring() : std::wstring(L"Alt+") + key; }
