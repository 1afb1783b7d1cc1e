#include "control/class_factory.h"

#include "control/com_error.h"
#include "control/module_lifetime.h"
#include "control/norm_dialog.h"
#include "win/com_object.h"

namespace {
class NormDialogFactory final : public ComObject<IClassFactory> {
public:
  STDMETHODIMP CreateInstance(IUnknown *outer, REFIID iid, void **object) noexcept override {
    if (object == nullptr) {
      return E_POINTER;
    }
    *object = nullptr;
    if (outer != nullptr) {
      return CLASS_E_NOAGGREGATION;
    }
    return GuardedCall([&] { return NormDialog::Create()->QueryInterface(iid, object); });
  }

  STDMETHODIMP LockServer(BOOL lock) noexcept override {
    if (lock) {
      LockModule();
    } else {
      UnlockModule();
    }
    return S_OK;
  }
};
} // namespace

HRESULT GetNormDialogClassObject(REFCLSID clsid, REFIID iid, void **object) {
  if (object == nullptr) {
    return E_POINTER;
  }
  *object = nullptr;
  if (clsid != CLSID_NormDialog) {
    return CLASS_E_CLASSNOTAVAILABLE;
  }
  return GuardedCall([&] { return Make<NormDialogFactory>()->QueryInterface(iid, object); });
}
