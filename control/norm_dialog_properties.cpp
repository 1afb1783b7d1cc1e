// The members of _NormDialog: each reads or writes a field of the thread's store.
#include "control/com_error.h"
#include "control/dialog_settings.h"
#include "control/folder_test.h"
#include "control/keep_alive.h"
#include "control/norm_dialog.h"
#include "control/result_array.h"
#include "dialog/toolkit/message_box.h"
#include "helpers/proper_case.h"
#include "helpers/text_helpers.h"
#include "win/automation.h"

namespace {
// The thread's store is made on first use, which may fail, so even a plain field goes through
// the guard.
template <class T, class Field> HRESULT ReadInto(T *out, Field DialogSettings::*field) noexcept {
  if (out == nullptr)
    return E_POINTER;
  return GuardedCall([&] {
    *out = static_cast<T>(ThreadSettings().*field);
    return S_OK;
  });
}

HRESULT ReadText(BSTR *out, std::wstring DialogSettings::*field) noexcept {
  if (out == nullptr)
    return E_POINTER;
  *out = nullptr;
  return GuardedCall([&] {
    *out = UniqueBstr(ThreadSettings().*field).release();
    return S_OK;
  });
}

template <class Field, class T> HRESULT WriteField(Field DialogSettings::*field, T value) noexcept {
  return GuardedCall([&] {
    ThreadSettings().*field = value;
    return S_OK;
  });
}
} // namespace

void NormDialog::UserControl_Initialize() {
  const UniqueBstr caption(L"NormDialog");
  put_DialogCaption(caption.get());
}

STDMETHODIMP NormDialog::get_InitDir(BSTR *value) noexcept { return ReadText(value, &DialogSettings::InitDir); }

STDMETHODIMP NormDialog::put_InitDir(BSTR value) noexcept {
  const KeepAlive keepAlive(static_cast<_NormDialog *>(this)); // its message box runs a message loop
  return GuardedCall([&] {
    const std::wstring_view path = UniqueBstr::View(value);
    if (FileSystemFindsEntry(path)) {
      ThreadSettings().InitDir = ProperCase(path);
    } else {
      ShowMessage(L"Not a valid Directory");
    }
    return S_OK;
  });
}

STDMETHODIMP NormDialog::get_FileCount(LONG *value) noexcept { return ReadInto(value, &DialogSettings::FileCount); }

STDMETHODIMP NormDialog::get_FileNameArray(VARIANT *value) noexcept {
  if (value == nullptr) {
    return E_POINTER;
  }
  VariantInit(value);
  return GuardedCall([&] {
    const std::vector<std::wstring> paths =
        SplitText(ThreadSettings().FileNames, std::wstring_view(L"\0", 1), -1, CompareMode::Binary);
    *value = OneBasedTextArray(paths).release();
    return S_OK;
  });
}

STDMETHODIMP NormDialog::get_DialogCaption(BSTR *value) noexcept {
  return ReadText(value, &DialogSettings::DialogCaption);
}

STDMETHODIMP NormDialog::put_DialogCaption(BSTR value) noexcept {
  return GuardedCall([&] {
    ThreadSettings().DialogCaption = UniqueBstr::View(value);
    return S_OK;
  });
}

STDMETHODIMP NormDialog::get_DirectoriesOnly(VARIANT_BOOL *value) noexcept {
  return ReadInto(value, &DialogSettings::DirectoriesOnly);
}

STDMETHODIMP NormDialog::put_DirectoriesOnly(VARIANT_BOOL value) noexcept {
  return WriteField(&DialogSettings::DirectoriesOnly, value);
}

STDMETHODIMP NormDialog::get_Filter(BSTR *value) noexcept { return ReadText(value, &DialogSettings::Filter); }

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
    DialogSettings &settings = ThreadSettings();
    settings.FilterNames = std::move(names);
    settings.FilterPatterns = std::move(patterns);
    settings.Filter = filter;
    settings.FilterSet = VARIANT_TRUE;
    return S_OK;
  });
}

STDMETHODIMP NormDialog::get_FilterIndex(LONG *value) noexcept { return ReadInto(value, &DialogSettings::FilterIndex); }

STDMETHODIMP NormDialog::put_FilterIndex(LONG value) noexcept {
  return WriteField(&DialogSettings::FilterIndex, value);
}

STDMETHODIMP NormDialog::get_Cancelled(VARIANT_BOOL *value) noexcept {
  return ReadInto(value, &DialogSettings::Cancelled);
}

STDMETHODIMP NormDialog::get_DialogX(LONG *value) noexcept { return ReadInto(value, &DialogSettings::DialogX); }

STDMETHODIMP NormDialog::put_DialogX(LONG value) noexcept { return WriteField(&DialogSettings::DialogX, value); }

STDMETHODIMP NormDialog::get_DialogY(LONG *value) noexcept { return ReadInto(value, &DialogSettings::DialogY); }

STDMETHODIMP NormDialog::put_DialogY(LONG value) noexcept { return WriteField(&DialogSettings::DialogY, value); }
