#include "tests/registration/clean_registration_scope.h"

#include "tests/registration/component_files.h"
#include "tests/registration/registry_reading.h"

namespace {

constexpr wchar_t kClasses[] = L"Software\\Classes";

} // namespace

std::vector<std::pair<bool, std::wstring>> CleanRegistrationScope::UnregisterAll() const {
  std::vector<std::pair<bool, std::wstring>> unregistered;
  for (bool sixtyFourBit : {false, true}) {
    const auto file = ReadText(root(), ClassesRootOf(sixtyFourBit) + L"\\CLSID\\" + kClassId + L"\\InprocServer32");
    if (file && FileExists(*file)) {
      Run(sixtyFourBit, Regsvr32Action::Unregister, *file);
      unregistered.emplace_back(sixtyFourBit, *file);
    }
  }
  return unregistered;
}

CleanRegistrationScope::CleanRegistrationScope(Regsvr32Scope scope, bool recordClasses) : scope_(scope) {
  // A fresh prefix has no per-user classes key yet. The first registration makes it and, rightly,
  // no unregistration takes it away again; it is made here so the snapshot starts with it.
  HKEY classes = nullptr;
  if (RegCreateKeyExW(root(), kClasses, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WOW64_64KEY, nullptr,
                      &classes, nullptr) == ERROR_SUCCESS) {
    RegCloseKey(classes);
  }
  foundRegistered_ = UnregisterAll();
  if (recordClasses) {
    start_.emplace(root(), kClasses);
  }
}

CleanRegistrationScope::~CleanRegistrationScope() {
  // What a failed test left registered goes first.
  UnregisterAll();
  for (const auto &[sixtyFourBit, file] : foundRegistered_) {
    Run(sixtyFourBit, Regsvr32Action::Register, file);
  }
}

HKEY CleanRegistrationScope::root() const {
  return scope_ == Regsvr32Scope::Machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

int CleanRegistrationScope::Run(bool sixtyFourBit, Regsvr32Action action, const std::wstring &componentFile) const {
  return RunRegsvr32(sixtyFourBit, action, scope_, componentFile);
}

std::wstring CleanRegistrationScope::ChangesSinceStart() const {
  if (!start_) {
    return L"the classes were not recorded";
  }
  return start_->DifferencesTo(RegistrySnapshot(root(), kClasses));
}
