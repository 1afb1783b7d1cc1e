#include "dialog/toolkit/accessible_names.h"

#include "dialog/toolkit/system_libraries.h"
#include "win/com_object.h"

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

bool IsSelf(const VARIANT &child) noexcept { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

HRESULT CopyText(const std::wstring &text, BSTR *out) noexcept {
  if (out == nullptr)
    return E_POINTER;
  *out = nullptr;
  if (text.empty())
    return S_FALSE;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

} // namespace

// Asked for IDispatch, the object answers with its IAccessible.
template <> struct BaseInterfaces<IAccessible> { using type = InterfaceList<IDispatch>; };

// The window's accessible object as the system makes it, with the name and the shortcut given;
// every other question goes to the system's object. Once the window has gone it answers none.
// While a client holds it, it keeps the module that holds its code loaded (ComObjectsAlive).
class LabelledAccessible final : public ComObject<IAccessible, IOleWindow> {
public:
  LabelledAccessible(HWND window, ComPtr<IAccessible> standard, std::wstring name, std::wstring shortcut)
      : window_(window), standard_(std::move(standard)), name_(std::move(name)), shortcut_(std::move(shortcut)) {}

  void Update(std::wstring name, std::wstring shortcut) {
    name_ = std::move(name);
    shortcut_ = std::move(shortcut);
  }
  void Disconnect() noexcept {
    standard_.reset();
    window_ = nullptr;
  }

  // IDispatch
  STDMETHODIMP GetTypeInfoCount(UINT *count) noexcept override {
    return standard_ ? standard_->GetTypeInfoCount(count) : RPC_E_DISCONNECTED;
  }
  STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo **info) noexcept override {
    return standard_ ? standard_->GetTypeInfo(index, locale, info) : RPC_E_DISCONNECTED;
  }
  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR *names, UINT count, LCID locale, DISPID *ids) noexcept override {
    return standard_ ? standard_->GetIDsOfNames(iid, names, count, locale, ids) : RPC_E_DISCONNECTED;
  }
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS *parameters, VARIANT *result,
                      EXCEPINFO *exception, UINT *argumentError) noexcept override {
    return standard_ ? standard_->Invoke(id, iid, locale, flags, parameters, result, exception, argumentError)
                     : RPC_E_DISCONNECTED;
  }

  // IAccessible: the name and the shortcut of the window itself are the label's.
  STDMETHODIMP get_accName(VARIANT child, BSTR *name) noexcept override {
    if (standard_ && IsSelf(child))
      return CopyText(name_, name);
    return standard_ ? standard_->get_accName(child, name) : RPC_E_DISCONNECTED;
  }
  STDMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR *shortcut) noexcept override {
    if (standard_ && IsSelf(child))
      return CopyText(shortcut_, shortcut);
    return standard_ ? standard_->get_accKeyboardShortcut(child, shortcut) : RPC_E_DISCONNECTED;
  }

  STDMETHODIMP get_accParent(IDispatch **parent) noexcept override {
    return standard_ ? standard_->get_accParent(parent) : RPC_E_DISCONNECTED;
  }
  STDMETHODIMP get_accChildCount(LONG *count) noexcept override {
    return standard_ ? standard_->get_accChildCount(count) : RPC_E_DISCONNECTED;
  }
  STDMETHODIMP get_accChild(VARIANT child, IDispatch **object) noexcept override {
    return standard_ ? standard_->get_accChild(child, object) : RPC_E_DISCONNECTED;
  }
  STDMETHODIMP get_accValue(VARIANT child, BSTR *value) noexcept override {
    return standard_ ? standard_->get_accValue(child, value) : RPC_E_DISCONNECTED;
  }
  STDMETHODIMP get_accDescription(VARIANT child, BSTR *description) noexcept override {
    return standard_ ? standard_->get_accDescription(child, description) : RPC_E_DISCONNECTED;
  }
  STDMETHODIMP get_accRole(VARIANT child, VARIANT *role) noexcept override {
    return standard_ ? standard_->get_accRole(child, role) : RPC_E_DISCONNECTED;
  }
  STDMETHODIMP get_accState(VARIANT child, VARIANT *state) noexcept override {
    return standard_ ? standard_->get_accState(child, state) : RPC_E_DISCONNECTED;
  }
  STDMETHODIMP get_accHelp(VARIANT child, BSTR *help) noexcept override {
    return standard_ ? standard_->get_accHelp(child, help) : RPC_E_DISCONNECTED;
  }
  STDMETHODIMP get_accHelpTopic(BSTR *file, VARIANT child, LONG *topic) noexcept override {
    return standard_ ? standard_->get_accHelpTopic(file, child, topic) : RPC_E_DISCONNECTED;
  }
  STDMETHODIMP get_accFocus(VARIANT *focus) noexcept override {
    return standard_ ? standard_->get_accFocus(focus) : RPC_E_DISCONNECTED;
  }
  STDMETHODIMP get_accSelection(VARIANT *selection) noexcept override {
    return standard_ ? standard_->get_accSelection(selection) : RPC_E_DISCONNECTED;
  }
  STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR *action) noexcept override {
    return standard_ ? standard_->get_accDefaultAction(child, action) : RPC_E_DISCONNECTED;
  }
  STDMETHODIMP accSelect(LONG flags, VARIANT child) noexcept override {
    return standard_ ? standard_->accSelect(flags, child) : RPC_E_DISCONNECTED;
  }
  STDMETHODIMP accLocation(LONG *left, LONG *top, LONG *width, LONG *height, VARIANT child) noexcept override {
    return standard_ ? standard_->accLocation(left, top, width, height, child) : RPC_E_DISCONNECTED;
  }
  STDMETHODIMP accNavigate(LONG direction, VARIANT start, VARIANT *end) noexcept override {
    return standard_ ? standard_->accNavigate(direction, start, end) : RPC_E_DISCONNECTED;
  }
  STDMETHODIMP accHitTest(LONG left, LONG top, VARIANT *child) noexcept override {
    return standard_ ? standard_->accHitTest(left, top, child) : RPC_E_DISCONNECTED;
  }
  STDMETHODIMP accDoDefaultAction(VARIANT child) noexcept override {
    return standard_ ? standard_->accDoDefaultAction(child) : RPC_E_DISCONNECTED;
  }
  STDMETHODIMP put_accName(VARIANT child, BSTR name) noexcept override {
    return standard_ ? standard_->put_accName(child, name) : RPC_E_DISCONNECTED;
  }
  STDMETHODIMP put_accValue(VARIANT child, BSTR value) noexcept override {
    return standard_ ? standard_->put_accValue(child, value) : RPC_E_DISCONNECTED;
  }

  // IOleWindow: the window, which the system's clients ask the object about.
  STDMETHODIMP GetWindow(HWND *window) noexcept override {
    if (window == nullptr)
      return E_POINTER;
    *window = window_;
    return window_ != nullptr ? S_OK : RPC_E_DISCONNECTED;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) noexcept override { return E_NOTIMPL; }

private:
  HWND window_;
  ComPtr<IAccessible> standard_;
  std::wstring name_;
  std::wstring shortcut_;
};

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
