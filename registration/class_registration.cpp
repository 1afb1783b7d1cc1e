#include "registration/class_registration.h"

#include "registration/registration_layout.h"
#include "registration/registry_operations.h"
#include "win/com_ptr.h"
#include "win/hresult.h"
#include "win/module.h"

#include <oleauto.h>

#include <string>

namespace {

HKEY ScopeRoot(RegistrationScope scope) {
  return scope == RegistrationScope::Machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

HRESULT FromStatus(LSTATUS status) { return status == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(status); }

// Registering a file whose type library does not load would leave keys that lead nowhere.
HRESULT CheckTypeLibrary(const std::wstring &modulePath) {
  ComPtr<ITypeLib> library;
  return LoadTypeLibEx(modulePath.c_str(), REGKIND_NONE, library.put());
}

Bitness OtherBitness() { return ModuleBitness() == Bitness::Bits64 ? Bitness::Bits32 : Bitness::Bits64; }

bool OtherBitnessRegistered(HKEY root) {
  return SystemBitnesses().size() == 2 && KeyExists(root, InProcServerKeyPath(OtherBitness()), kRegistryView);
}

// Deletes a key tree and the parents it leaves empty; remembers the first failure and goes on,
// so one stubborn key does not keep the others registered.
class Remover {
public:
  explicit Remover(HKEY root) : root_(root) {}

  void Remove(const std::wstring &path) {
    Note(DeleteKeyTree(root_, path, kRegistryView));
    Note(DeleteEmptyParents(root_, path, kClassesRoot, kRegistryView));
  }

  HRESULT result() const { return result_; }

private:
  void Note(LSTATUS status) {
    if (SUCCEEDED(result_)) {
      result_ = FromStatus(status);
    }
  }

  HKEY root_;
  HRESULT result_ = S_OK;
};

// Writes this bitness's entries over a clean class key; stops at the first failure.
HRESULT WriteRegistration(HKEY root, const std::wstring &modulePath) {
  // Subkeys of an earlier registration of this bitness go, so the class key holds exactly this one.
  RETURN_IF_FAILED(FromStatus(DeleteKeyTree(root, ClassKeyPath(ModuleBitness()), kRegistryView)));
  for (const RegistryEntry &entry : RegistrationEntries(modulePath)) {
    RETURN_IF_FAILED(FromStatus(entry.text ? WriteText(root, entry.path, entry.name, *entry.text, kRegistryView)
                                           : CreateEmptyKey(root, entry.path, kRegistryView)));
  }
  return S_OK;
}

} // namespace

HRESULT RegisterComponent(HMODULE module, RegistrationScope scope) {
  const std::wstring modulePath = ModuleFileName(module);
  RETURN_IF_FAILED(CheckTypeLibrary(modulePath));
  const HRESULT result = WriteRegistration(ScopeRoot(scope), modulePath);
  if (FAILED(result)) {
    // Half a registration is worse than none.
    UnregisterComponent(scope);
  }
  return result;
}

HRESULT UnregisterComponent(RegistrationScope scope) {
  const HKEY root = ScopeRoot(scope);
  Remover remover(root);
  remover.Remove(ClassKeyPath(ModuleBitness()));
  remover.Remove(TypeLibFileKeyPath(ModuleBitness()));
  // The identifier, the interfaces and the type library stay while the other bitness's copy is
  // registered in this scope: its hosts still use them.
  if (!OtherBitnessRegistered(root)) {
    remover.Remove(ProgIdKeyPath());
    for (Bitness bitness : SystemBitnesses()) {
      for (const std::wstring &path : InterfaceKeyPaths(bitness)) {
        remover.Remove(path);
      }
    }
    remover.Remove(TypeLibVersionKeyPath());
  }
  return remover.result();
}
