// A DLL planted beside the component under the name of a system DLL that is not on Windows' list
// of known DLLs (oleacc.dll, comctl32.dll), as a user or a download could put one into a folder
// the user can write. Whatever process loads it finds a file named after it with ".loaded" added
// (in lower case) beside it. It exports the names the component's code calls, failing each, so that a module
// importing them statically does load it, as it would a real stand-in.
#include <windows.h>

#include <unknwn.h>

namespace {
void LeaveMark(HINSTANCE self) noexcept {
  wchar_t path[MAX_PATH + 8] = {};
  const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH)
    return;
  // The loader names the module as its importer spelt it (OLEACC.dll): the mark takes one spelling.
  wchar_t *name = path;
  for (wchar_t *at = path; *at != L'\0'; ++at)
    if (*at == L'\\')
      name = at + 1;
  CharLowerW(name);
  lstrcatW(path, L".loaded");
  const HANDLE mark = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (mark != INVALID_HANDLE_VALUE)
    CloseHandle(mark);
}
} // namespace

extern "C" {
BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH)
    LeaveMark(self);
  return TRUE;
}

// The stand-ins: every one fails as its real function fails.
__declspec(dllexport) BOOL WINAPI InitCommonControlsEx(const void *) { return FALSE; }
__declspec(dllexport) void *WINAPI ImageList_Create(int, int, UINT, int, int) { return nullptr; }
__declspec(dllexport) int WINAPI ImageList_AddMasked(void *, HBITMAP, COLORREF) { return -1; }
__declspec(dllexport) BOOL WINAPI ImageList_Destroy(void *) { return FALSE; }
__declspec(dllexport) BOOL WINAPI ImageList_GetIconSize(void *, int *, int *) { return FALSE; }
__declspec(dllexport) BOOL WINAPI SetWindowSubclass(HWND, void *, UINT_PTR, DWORD_PTR) { return FALSE; }
__declspec(dllexport) BOOL WINAPI RemoveWindowSubclass(HWND, void *, UINT_PTR) { return FALSE; }
__declspec(dllexport) LRESULT WINAPI DefSubclassProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
__declspec(dllexport) HRESULT WINAPI CreateStdAccessibleObject(HWND, LONG, REFIID, void **) { return E_FAIL; }
__declspec(dllexport) LRESULT WINAPI LresultFromObject(REFIID, WPARAM, IUnknown *) { return E_FAIL; }
}
