// A DLL that imports the common controls and the accessibility library statically, as the
// component once did. regsvr32 loads it as COM loads a server, by its path with the search path
// altered to its folder: from the planting test's folder it loads the DLLs planted there, which
// shows that the test's placement and the loader's settings catch such an import.
#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllRegisterServer() {
  const INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&classes);
  LresultFromObject(IID_IAccessible, 0, nullptr);
  return S_OK;
}
