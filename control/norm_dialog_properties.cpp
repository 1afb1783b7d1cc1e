// The members of _NormDialog: each reads or writes a field of the thread's store.
#include "control/com_error.h"
#include "control/folder_test.h"
#include "control/keep_alive.h"
#include "control/norm_dialog.h"
#include "control/result_array.h"
#include "dialog/toolkit/message_box.h"
#include "helpers/proper_case.h"
#include "helpers/text_helpers.h"
#include "settings/dialog_settings.h"
#include "win/automation.h"

namespace {
template <class T, class Field> HRESULT ReadInto(T *out, const Field &field) noexcept {
  if (out == nullptr)
    return E_POINTER;
  *out = static_cast<T>(field);
  return S_OK;
}

HRESULT ReadText(BSTR *out, const std::wstring &field) noexcept {
  if (out == nullptr)
    return E_POINTER;
  *out = nullptr;
  return GuardedCall([&] {
    *out = UniqueBstr(field).release();
    return S_OK;
  });
}
} // namespace

void NormDialog::UserControl_Initialize() {
  const UniqueBstr caption(L"NormDialog");
  // A control made without its caption would open a dialog with none.
  ThrowIfFailed(put_DialogCaption(caption.get()), "cannot set DialogCaption");
}

STDMETHODIMP NormDialog::get_InitDir(BSTR *value) noexcept { return ReadText(value, settings_->InitDir); }

STDMETHODIMP NormDialog::put_InitDir(BSTR value) noexcept {
  const KeepAlive keepAlive(static_cast<_NormDialog *>(this)); // its message box runs a message loop
  return GuardedCall([&] {
    const std::wstring_view path = UniqueBstr::View(value);
    if (FileSystemFindsEntry(path)) {
      settings_->InitDir = ProperCase(path);
      settings_->StartFolder = path;
    } else {
      ShowMessage(L"Not a valid Directory");
    }
    return S_OK;
  });
}

STDMETHODIMP NormDialog::get_FileCount(LONG *value) noexcept { return ReadInto(value, settings_->FileCount()); }

STDMETHODIMP NormDialog::get_FileNameArray(VARIANT *value) noexcept {
  if (value == nullptr) {
    return E_POINTER;
  }
  VariantInit(value);
  return GuardedCall([&] {
    const std::vector<std::wstring> paths =
        SplitText(settings_->FileNames, std::wstring_view(L"\0", 1), -1, CompareMode::Binary);
    *value = OneBasedTextArray(paths).release();
    return S_OK;
  });
}

STDMETHODIMP NormDialog::get_DialogCaption(BSTR *value) noexcept { return ReadText(value, settings_->DialogCaption); }

STDMETHODIMP NormDialog::put_DialogCaption(BSTR value) noexcept {
  return GuardedCall([&] {
    settings_->DialogCaption = UniqueBstr::View(value);
    return S_OK;
  });
}

STDMETHODIMP NormDialog::get_DirectoriesOnly(VARIANT_BOOL *value) noexcept {
  return ReadInto(value, settings_->DirectoriesOnly);
}

STDMETHODIMP NormDialog::put_DirectoriesOnly(VARIANT_BOOL value) noexcept {
  settings_->DirectoriesOnly = value;
  return S_OK;
}

STDMETHODIMP NormDialog::get_Filter(BSTR *value) noexcept { return ReadText(value, settings_->Filter); }

STDMETHODIMP NormDialog::put_Filter(BSTR value) noexcept {
  const KeepAlive keepAlive(static_cast<_NormDialog *>(this)); // its message boxes run a message loop
  return GuardedCall([&] {
    const std::wstring_view filter = UniqueBstr::View(value);
    if (filter.find(L'|') == std::wstring_view::npos) {
      ShowMessage(L"Filter must be in the form (e. g.) : All Files (*.*)|*.*");
      return S_OK;
    }
    std::vector<std::wstring> elements = SplitText(filter, L"|", -1, CompareMode::Binary);
    if (elements.size() % 2 != 0) {
      ShowMessage(L"Filter has an odd number of elements");
      return S_OK;
    }
    std::vector<std::wstring> names;
    std::vector<std::wstring> patterns;
    names.reserve(elements.size() / 2);
    patterns.reserve(elements.size() / 2);
    for (std::size_t k = 0; k < elements.size(); k += 2) {
      names.push_back(std::move(elements[k]));
      patterns.push_back(std::move(elements[k + 1]));
    }
    DialogSettings &settings = *settings_;
    settings.FilterNames = std::move(names);
    settings.FilterPatterns = std::move(patterns);
    settings.Filter = filter;
    return S_OK;
  });
}

STDMETHODIMP NormDialog::get_FilterIndex(LONG *value) noexcept { return ReadInto(value, settings_->FilterIndex); }

STDMETHODIMP NormDialog::put_FilterIndex(LONG value) noexcept {
  settings_->FilterIndex = value;
  return S_OK;
}

STDMETHODIMP NormDialog::get_Cancelled(VARIANT_BOOL *value) noexcept { return ReadInto(value, settings_->Cancelled); }

STDMETHODIMP NormDialog::get_DialogX(LONG *value) noexcept { return ReadInto(value, settings_->DialogX); }

STDMETHODIMP NormDialog::put_DialogX(LONG value) noexcept {
  settings_->DialogX = value;
  return S_OK;
}

STDMETHODIMP NormDialog::get_DialogY(LONG *value) noexcept { return ReadInto(value, settings_->DialogY); }

STDMETHODIMP NormDialog::put_DialogY(LONG value) noexcept {
  settings_->DialogY = value;
  return S_OK;
}
