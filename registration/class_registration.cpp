#include "registration/class_registration.h"

#include "registration/registration_layout.h"
#include "registration/registry_operations.h"
#include "win/com_ptr.h"
#include "win/hresult.h"
#include "win/module.h"

#include <oleauto.h>

#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace {

HKEY ScopeRoot(RegistrationScope scope) {
  return scope == RegistrationScope::Machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

HRESULT FromStatus(LSTATUS status) { return status == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(status); }

// A key's path for a failure's description: the paths are the component's own, all ASCII.
std::string Ascii(const std::wstring &path) { return {path.begin(), path.end()}; }

// Registering a file whose type library does not load would leave keys that lead nowhere.
HRESULT CheckTypeLibrary(const std::wstring &modulePath) {
  ComPtr<ITypeLib> library;
  return LoadTypeLibEx(modulePath.c_str(), REGKIND_NONE, library.put());
}

Bitness OtherBitness() { return ModuleBitness() == Bitness::Bits64 ? Bitness::Bits32 : Bitness::Bits64; }

// The keys an unregistration removes, every path built before any key goes: the keys this
// bitness alone uses, then those it shares with the other bitness's copy, while that is not
// registered in this scope (its hosts still use them).
std::vector<std::wstring> KeysToRemove(HKEY root) {
  std::vector<std::wstring> keys = {ClassKeyPath(ModuleBitness()), TypeLibFileKeyPath(ModuleBitness())};
  const std::vector<Bitness> bitnesses = SystemBitnesses();
  bool otherRegistered = false;
  if (bitnesses.size() == 2) {
    const std::wstring otherServer = InProcServerKeyPath(OtherBitness());
    if (const LSTATUS status = FindKey(root, otherServer, kRegistryView, otherRegistered); status != ERROR_SUCCESS) {
      throw HResultError(FromStatus(status), "cannot look at " + Ascii(otherServer));
    }
  }
  if (!otherRegistered) {
    keys.push_back(ProgIdKeyPath());
    for (Bitness bitness : bitnesses) {
      for (std::wstring &path : InterfaceKeyPaths(bitness)) {
        keys.push_back(std::move(path));
      }
    }
    keys.push_back(TypeLibVersionKeyPath());
  }
  return keys;
}

// Deletes key trees and the parents they leave empty; goes on past a failure, so one stubborn
// key does not keep the others registered, and remembers the first key that stayed.
class Remover {
public:
  explicit Remover(HKEY root) : root_(root) {}

  void Remove(const std::wstring &path) {
    Note(DeleteKeyTree(root_, path, kRegistryView), path);
    Note(DeleteEmptyParents(root_, path, kClassesRoot, kRegistryView), path);
  }

  // Throws HResultError naming the first key that could not be removed, if one could not.
  void ThrowIfAnyStayed() const {
    if (FAILED(result_)) {
      throw HResultError(result_, "cannot remove " + Ascii(stayed_));
    }
  }

private:
  void Note(LSTATUS status, const std::wstring &path) {
    if (SUCCEEDED(result_) && status != ERROR_SUCCESS) {
      result_ = FromStatus(status);
      stayed_ = path;
    }
  }

  HKEY root_;
  HRESULT result_ = S_OK;
  std::wstring stayed_;
};

// Writes this bitness's entries over a clean class key; stops at the first failure.
HRESULT WriteRegistration(HKEY root, const std::wstring &modulePath) {
  // Every path and text first: nothing is deleted or written for entries that cannot all be made.
  const std::vector<RegistryEntry> entries = RegistrationEntries(modulePath);
  // Subkeys of an earlier registration of this bitness go, so the class key holds exactly this one.
  RETURN_IF_FAILED(FromStatus(DeleteKeyTree(root, ClassKeyPath(ModuleBitness()), kRegistryView)));
  for (const RegistryEntry &entry : entries) {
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
    // Half a registration is worse than none; the write's failure is the one to report, whatever
    // the removal leaves.
    try {
      UnregisterComponent(scope);
    } catch (const std::exception &) {
    }
  }
  return result;
}

HRESULT UnregisterComponent(RegistrationScope scope) {
  const HKEY root = ScopeRoot(scope);
  Remover remover(root);
  for (const std::wstring &path : KeysToRemove(root)) {
    remover.Remove(path);
  }
  remover.ThrowIfAnyStayed();
  return S_OK;
}
