#pragma once

#include "win/com_object.h"
#include "win/com_ptr.h"

#include <windows.h>

#include <oleacc.h>

#include <string>
#include <utility>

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
  static bool IsSelf(const VARIANT &child) noexcept { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

  static HRESULT CopyText(const std::wstring &text, BSTR *out) noexcept {
    if (out == nullptr)
      return E_POINTER;
    *out = nullptr;
    if (text.empty())
      return S_FALSE;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
  }

  HWND window_;
  ComPtr<IAccessible> standard_;
  std::wstring name_;
  std::wstring shortcut_;
};
