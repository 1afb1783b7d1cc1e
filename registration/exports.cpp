// The component file's entry points.
#include "control/class_factory.h"
#include "control/com_error.h"
#include "control/module_lifetime.h"
#include "dialog/toolkit/form.h"
#include "registration/class_registration.h"
#include "registration/exception_memory.h"
#include "settings/dialog_settings.h"
#include "win/module.h"

#include <windows.h>

#include <cassert>
#include <cwchar>

extern "C" BOOL WINAPI DllMain([[maybe_unused]] HINSTANCE instance, DWORD reason, LPVOID processEnding) {
  switch (reason) {
  case DLL_PROCESS_ATTACH:
    // Resources, window classes and the file's path all take the module from ThisModule.
    assert(instance == ThisModule());
    return PrepareExceptionMemory() ? TRUE : FALSE;
  case DLL_THREAD_DETACH:
    ReleaseThreadSettings();
    ReleaseThreadExceptionRecord();
    break;
  case DLL_PROCESS_DETACH:
    // Unloaded while the process goes on: the stores and the window class go with the file. At
    // process exit there is nothing to give back.
    if (processEnding == nullptr) {
      ReleaseAllThreadSettings();
      UnregisterFormClass();
    }
    break;
  default:
    break;
  }
  return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void **object) {
  return GetNormDialogClassObject(clsid, iid, object);
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() { return ModuleInUse() ? S_FALSE : S_OK; }

// Registration builds paths and texts, which may fail for memory: the guard turns that into its HRESULT.
extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
  return GuardedCall([] { return RegisterComponent(ThisModule(), RegistrationScope::Machine); });
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
  return GuardedCall([] { return UnregisterComponent(RegistrationScope::Machine); });
}

// regsvr32 /i:user [/n] calls this with "user": the registration goes to the current user's
// classes, for hosts without administrator rights. Any other command line means the machine.
extern "C" HRESULT STDAPICALLTYPE DllInstall(BOOL install, LPCWSTR commandLine) {
  const bool forUser = commandLine != nullptr && _wcsicmp(commandLine, L"user") == 0;
  const RegistrationScope scope = forUser ? RegistrationScope::User : RegistrationScope::Machine;
  return GuardedCall([&] { return install ? RegisterComponent(ThisModule(), scope) : UnregisterComponent(scope); });
}
