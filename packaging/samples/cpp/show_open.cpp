// A C++ host of NormDialog, bound early through Vostrel.h: show_open [FOLDER]
// Shows the dialog on FOLDER (or the current folder) and prints the paths chosen, one a line in
// UTF-8, or "Cancelled". Exits with 0, or 1 when the control could not be used.
#include <windows.h>

#include <oleauto.h>

#include "Vostrel.h"

#include <cstdio>
#include <string>
#include <utility>

namespace {

// Owns one reference to a COM interface.
template <class Interface> class ComPtr {
public:
  ComPtr() = default;
  ComPtr(const ComPtr &) = delete;
  ComPtr &operator=(const ComPtr &) = delete;
  ~ComPtr() {
    if (pointer_ != nullptr) {
      pointer_->Release();
    }
  }
  Interface *operator->() const { return pointer_; }
  void **put() { return reinterpret_cast<void **>(&pointer_); }

private:
  Interface *pointer_ = nullptr;
};

// Owns one BSTR.
class Bstr {
public:
  explicit Bstr(const wchar_t *text = nullptr) : text_(text ? SysAllocString(text) : nullptr) {}
  Bstr(const Bstr &) = delete;
  Bstr &operator=(const Bstr &) = delete;
  ~Bstr() { SysFreeString(text_); }
  BSTR get() const { return text_; }
  BSTR *put() {
    SysFreeString(std::exchange(text_, nullptr));
    return &text_;
  }

private:
  BSTR text_;
};

// Owns one VARIANT.
class Variant {
public:
  Variant() { VariantInit(&value_); }
  Variant(const Variant &) = delete;
  Variant &operator=(const Variant &) = delete;
  ~Variant() { VariantClear(&value_); }
  VARIANT *get() { return &value_; }

private:
  VARIANT value_;
};

// COM on this thread, in a single-threaded apartment as the control's dialog needs.
class Apartment {
public:
  Apartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  Apartment(const Apartment &) = delete;
  Apartment &operator=(const Apartment &) = delete;
  ~Apartment() {
    if (SUCCEEDED(result_)) {
      CoUninitialize();
    }
  }
  HRESULT result() const { return result_; }

private:
  HRESULT result_;
};

void PrintLine(const std::wstring &text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(size > 0 ? size - 1 : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), size, nullptr, nullptr);
  std::printf("%s\n", bytes.c_str());
}

bool Failed(HRESULT result, const char *what) {
  if (FAILED(result)) {
    std::fprintf(stderr, "show_open: %s failed: 0x%08lx\n", what, static_cast<unsigned long>(result));
    return true;
  }
  return false;
}

int Run(int argc, wchar_t **argv) {
  ComPtr<_NormDialog> dialog;
  if (Failed(CoCreateInstance(CLSID_NormDialog, nullptr, CLSCTX_INPROC_SERVER, IID__NormDialog, dialog.put()),
             "creating Vostrel.NormDialog (is the package of this bitness installed?)")) {
    return 1;
  }
  if (argc > 1) {
    const Bstr folder(argv[1]);
    if (Failed(dialog->put_InitDir(folder.get()), "InitDir")) {
      return 1;
    }
  }
  const Bstr caption(L"NormDialog sample");
  const Bstr filter(L"All Files (*.*)|*.*|Text Files (*.txt)|*.txt");
  if (Failed(dialog->put_DialogCaption(caption.get()), "DialogCaption") ||
      Failed(dialog->put_Filter(filter.get()), "Filter") || Failed(dialog->ShowOpen(), "ShowOpen")) {
    return 1;
  }
  VARIANT_BOOL cancelled = VARIANT_FALSE;
  LONG count = 0;
  if (Failed(dialog->get_Cancelled(&cancelled), "Cancelled") || Failed(dialog->get_FileCount(&count), "FileCount")) {
    return 1;
  }
  if (cancelled != VARIANT_FALSE || count == 0) {
    PrintLine(L"Cancelled");
    return 0;
  }
  // An array of variants with indices 1 to FileCount.
  Variant names;
  if (Failed(dialog->get_FileNameArray(names.get()), "FileNameArray")) {
    return 1;
  }
  for (LONG index = 1; index <= count; ++index) {
    Variant name;
    if (Failed(SafeArrayGetElement(names.get()->parray, &index, name.get()), "reading FileNameArray")) {
      return 1;
    }
    PrintLine(name.get()->vt == VT_BSTR ? name.get()->bstrVal : L"");
  }
  return 0;
}

} // namespace

int wmain(int argc, wchar_t **argv) {
  const Apartment apartment;
  if (Failed(apartment.result(), "CoInitializeEx")) {
    return 1;
  }
  return Run(argc, argv);
}
