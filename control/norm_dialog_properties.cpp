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
template <class T> HRESULT ReadInto(T *out, T value) {
  if (out == nullptr) {
    return E_POINTER;
  }
  *out = value;
  return S_OK;
}

HRESULT ReadText(BSTR *out, std::wstring_view value) {
  if (out == nullptr) {
    return E_POINTER;
  }
  *out = nullptr;
  return GuardedCall([&] {
    *out = UniqueBstr(value).release();
    return S_OK;
  });
}
} // namespace

void NormDialog::UserControl_Initialize() {
  const UniqueBstr caption(L"NormDialog");
  put_DialogCaption(caption.get());
}

STDMETHODIMP NormDialog::get_InitDir(BSTR *value) { return ReadText(value, ThreadSettings().InitDir); }

STDMETHODIMP NormDialog::put_InitDir(BSTR value) {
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

STDMETHODIMP NormDialog::get_FileCount(LONG *value) { return ReadInto<LONG>(value, ThreadSettings().FileCount); }

STDMETHODIMP NormDialog::get_FileNameArray(VARIANT *value) {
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

STDMETHODIMP NormDialog::get_DialogCaption(BSTR *value) { return ReadText(value, ThreadSettings().DialogCaption); }

STDMETHODIMP NormDialog::put_DialogCaption(BSTR value) {
  return GuardedCall([&] {
    ThreadSettings().DialogCaption = UniqueBstr::View(value);
    return S_OK;
  });
}

STDMETHODIMP NormDialog::get_DirectoriesOnly(VARIANT_BOOL *value) {
  return ReadInto(value, ThreadSettings().DirectoriesOnly);
}

STDMETHODIMP NormDialog::put_DirectoriesOnly(VARIANT_BOOL value) {
  ThreadSettings().DirectoriesOnly = value;
  return S_OK;
}

STDMETHODIMP NormDialog::get_Filter(BSTR *value) { return ReadText(value, ThreadSettings().Filter); }

STDMETHODIMP NormDialog::put_Filter(BSTR value) {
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

STDMETHODIMP NormDialog::get_FilterIndex(LONG *value) { return ReadInto<LONG>(value, ThreadSettings().FilterIndex); }

STDMETHODIMP NormDialog::put_FilterIndex(LONG value) {
  ThreadSettings().FilterIndex = value;
  return S_OK;
}

STDMETHODIMP NormDialog::get_Cancelled(VARIANT_BOOL *value) { return ReadInto(value, ThreadSettings().Cancelled); }

STDMETHODIMP NormDialog::get_DialogX(LONG *value) { return ReadInto<LONG>(value, ThreadSettings().DialogX); }

STDMETHODIMP NormDialog::put_DialogX(LONG value) {
  ThreadSettings().DialogX = value;
  return S_OK;
}

STDMETHODIMP NormDialog::get_DialogY(LONG *value) { return ReadInto<LONG>(value, ThreadSettings().DialogY); }

STDMETHODIMP NormDialog::put_DialogY(LONG value) {
  ThreadSettings().DialogY = value;
  return S_OK;
}
