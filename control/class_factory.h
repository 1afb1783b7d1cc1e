#pragma once

#include <windows.h>

// Hands out the class factory of NormDialog; any other class gives CLASS_E_CLASSNOTAVAILABLE.
HRESULT GetNormDialogClassObject(REFCLSID clsid, REFIID iid, void **object);
