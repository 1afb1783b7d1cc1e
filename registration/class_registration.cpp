#include "registration/class_registration.h"

HRESULT RegisterComponent(HMODULE, RegistrationScope) { return E_NOTIMPL; }

HRESULT UnregisterComponent(HMODULE, RegistrationScope) { return E_NOTIMPL; }
