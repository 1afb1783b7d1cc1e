#include "tests/hosts/ocx_module.h"

#include "tests/support/test_files.h"

#include <stdexcept>
#include <string>

namespace {
using GetClassObjectFunction = HRESULT(STDAPICALLTYPE *)(REFCLSID, REFIID, void **);
using CanUnloadNowFunction = HRESULT(STDAPICALLTYPE *)();

template <class Function> Function Export(HMODULE module, const char *name) {
  FARPROC address = GetProcAddress(module, name);
  if (address == nullptr) {
    throw std::runtime_error(std::string("Vostrel.ocx does not export ") + name);
  }
  return reinterpret_cast<Function>(reinterpret_cast<void *>(address));
}

void Check(HRESULT result, const char *what) {
  if (FAILED(result)) {
    throw std::runtime_error(std::string(what) + " failed with " + HresultText(result));
  }
}
} // namespace

std::wstring BuiltOcxPath() { return TestFile(L"Vostrel.ocx"); }

OcxModule::OcxModule() : module_(LoadLibraryW(BuiltOcxPath().c_str())) {
  if (!module_) {
    throw std::runtime_error("cannot load Vostrel.ocx, error " + std::to_string(GetLastError()));
  }
}

HRESULT OcxModule::GetClassObject(REFCLSID clsid, REFIID iid, void **object) const {
  return Export<GetClassObjectFunction>(module_.get(), "DllGetClassObject")(clsid, iid, object);
}

HRESULT OcxModule::CanUnloadNow() const { return Export<CanUnloadNowFunction>(module_.get(), "DllCanUnloadNow")(); }

ComPtr<IClassFactory> OcxModule::Factory() const {
  ComPtr<IClassFactory> factory;
  Check(GetClassObject(CLSID_NormDialog, IID_IClassFactory, factory.put_void()), "DllGetClassObject");
  return factory;
}

ComPtr<_NormDialog> OcxModule::CreateControl() const {
  ComPtr<_NormDialog> control;
  Check(Factory()->CreateInstance(nullptr, IID__NormDialog, control.put_void()), "IClassFactory::CreateInstance");
  return control;
}
