/*
 * Answers, for a system or C runtime function given by name, whether it has no failure to imitate
 * and, if it has one, what a failed call looks like to its caller: the returned value, the last
 * error or errno, and the bytes a 32-bit callee takes off the stack. The rules sit in one table,
 * built on first use by macros that take both the name and the type from the function itself.
 * CannotFail holds the exempt names in a separate list. A name in neither place gets false from
 * CannotFail and null from FailureRuleOf, so a caller can tell an exempt function from an unknown
 * one.
 */
#include "tests/faults/failure_rules.h"

#include <commctrl.h>
#include <io.h>
#include <oleacc.h>
#include <shellapi.h>
#include <wincrypt.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <process.h>
#include <type_traits>
#include <vector>

namespace {

// A 32-bit stdcall function takes its arguments off the stack, each rounded up to 4 bytes (a
// reference, such as REFIID, is passed as a pointer); the C runtime's cdecl functions and every
// 64-bit function leave that to the caller.
#if defined(_WIN64)
template <class Function> constexpr unsigned StackBytesOf(Function) { return 0; }
#else
// Adding 3 and clearing the two low bits rounds up: a 1-byte argument gives (1 + 3) & ~3 = 4, a
// 4-byte one stays 4, and an 8-byte one gives 11 & ~3 = 8. References need their own branch
// because sizeof on a reference measures the object behind it: 16 for a GUID, where 4 bytes are
// passed.
template <class A> constexpr unsigned PassedSize() {
  return std::is_reference_v<A> ? sizeof(void *) : (sizeof(A) + 3U) & ~3U;
}
// The function is passed only for its type, from which the compiler deduces the parameter list; it
// is not called. On 32-bit Windows the calling convention is part of that type, so overload
// resolution picks between this template and the __cdecl ones below. A 64-bit build has one
// convention for both, which would make these overloads the same template defined twice, hence the
// separate version above.
template <class R, class... A> constexpr unsigned StackBytesOf(R(WINAPI *)(A...)) {
  // The leading 0U gives the fold a value for a function without parameters, such as
  // GetActiveWindow, whose result is 0.
  return (0U + ... + PassedSize<A>());
}
// Checks the sum at compile time on functions that take references. CoCreateInstance has five
// arguments of 4 bytes each, two of them references, which makes 20; with the GUIDs counted at
// their full 16 bytes it would be 44. StringFromGUID2 has a reference, a pointer and an int, which
// makes 12. A wrong count would leave the caller's stack pointer off after a made-up return.
static_assert(StackBytesOf(&::CoCreateInstance) == 20 && StackBytesOf(&::StringFromGUID2) == 12);
template <class R, class... A> constexpr unsigned StackBytesOf(R(__cdecl *)(A...)) { return 0; }
// The ellipsis is part of a function's type, so fprintf, printf or _open does not match the
// overload above and needs this one.
template <class R, class... A> constexpr unsigned StackBytesOf(R(__cdecl *)(A..., ...)) { return 0; }
#endif

// The name is a view, not a copy. The macros below fill it from string literals, which live as
// long as the program; a view of a temporary string would dangle in the table.
struct NamedRule {
  std::string_view name;
  FailureRule rule;
};

// Makes a row from the function's type and the value that a failed call returns. The value may be
// a pointer, an integer or an HRESULT; it is stored as one pointer-sized number, so rows of all
// return types fit in the same table. `releases` keeps its default here, and only Release sets it.
template <class Function, class Value>
NamedRule Rule(std::string_view name, Function function, Value value, DWORD lastError, int errnoValue = 0) {
  FailureRule rule;
  // The branch must be chosen at compile time: reinterpret_cast is needed for a pointer and
  // static_cast for a number, and neither branch would compile for the other kind.
  if constexpr (std::is_pointer_v<Value>) {
    rule.value = reinterpret_cast<std::uintptr_t>(value);
  } else {
    // Going through the signed type first keeps a negative number negative at full width. In a
    // 64-bit build an int of -1 becomes 0xFFFFFFFFFFFFFFFF, while the unsigned WAIT_FAILED stays
    // 0x00000000FFFFFFFF. The low 32 bits are the same in both, and they are what a caller of a
    // function with a 32-bit result looks at.
    rule.value = static_cast<std::uintptr_t>(static_cast<std::intptr_t>(value));
  }
  rule.lastError = lastError;
  rule.errnoValue = errnoValue;
  // Taken from the declaration in the system's header, so the count cannot drift from the real
  // parameter list, and a new row needs no number worked out by hand.
  rule.stackBytes = StackBytesOf(function);
  return NamedRule{name, rule};
}

// The same row with `releases` set, for functions that give something back: they close, destroy,
// free, unhook or unregister. Nothing is worked out from the name, so whoever adds such a function
// has to choose RELEASE_FAILS for it. There is no errno parameter; the row keeps the 0 that Rule
// uses by default.
template <class Function, class Value>
NamedRule Release(std::string_view name, Function function, Value value, DWORD lastError) {
  NamedRule named = Rule(name, function, value, lastError);
  named.rule.releases = true;
  return named;
}

// The system's functions by the way each one reports failure. Registry functions return their
// error; COM functions an HRESULT; the rest a value that says "failed" and the last error.
// DeactivateActCtx is not among them: it fails only for a cookie that is not the one on top,
// and then the system raises an exception instead (a refused deactivation made up here would
// leave the context active, and the next real one would raise).
#define FAILS(function, value, error) Rule(#function, &::function, value, error)
// The row's last error is 0 and errno carries the reason. In all three macros `#function` keeps
// the name exactly as written in the row, even where a header defines that name as a macro, while
// `&::function` is expanded and has to name a declared function. A misspelled name therefore does
// not compile.
#define FAILS_CRT(function, value, errnoValue) Rule(#function, &::function, value, 0, errnoValue)
#define RELEASE_FAILS(function, value, error) Release(#function, &::function, value, error)

// Built at the first call and kept until the program ends, so pointers into it stay good between
// calls. Being local to the function, it is also ready for a caller that runs during the start of
// the program, before this file's globals would be. Building it allocates memory; later calls just
// return the reference.
const std::vector<NamedRule> &Rules() {
  constexpr DWORD kMemory = ERROR_NOT_ENOUGH_MEMORY;
  constexpr DWORD kDenied = ERROR_ACCESS_DENIED;
  // Failure has two spellings among functions that return handles. CreateFileW, FindFirstFileExW
  // and CreateActCtxW return INVALID_HANDLE_VALUE, which has all bits set, while CreateEventA and
  // OpenProcess return null. A row with the wrong one would look like success to a caller that
  // tests for the right one.
  const HANDLE invalidHandle = INVALID_HANDLE_VALUE;
  // Null needs a pointer type here, as in the casts in the rows below. A bare nullptr has a type
  // that std::is_pointer_v does not count as a pointer, so Rule would take its number branch, and
  // that does not compile.
  const HGDIOBJ noObject = nullptr;
  // The value must be one that the function's callers take for a failure, not for an ordinary
  // answer. GetMessageW gets -1 because 0 means WM_QUIT. FindNextFileW and RegEnumKeyExW report
  // access denied, since "no more" would be the normal end of a search. The Get and SetWindowLong
  // functions can return 0 on success too, so there the last error makes the difference. The
  // LongPtr rows depend on the build because 32-bit headers define those names as macros for the
  // Long functions, and the name in the row would then not be the real function's.
  static const std::vector<NamedRule> rules {
    // clang-format off
      // advapi32
      FAILS(CryptAcquireContextA, FALSE, static_cast<DWORD>(NTE_PROVIDER_DLL_FAIL)),
      FAILS(CryptGenRandom, FALSE, static_cast<DWORD>(NTE_FAIL)),
      RELEASE_FAILS(CryptReleaseContext, FALSE, ERROR_INVALID_PARAMETER),
      RELEASE_FAILS(RegCloseKey, ERROR_INVALID_HANDLE, 0),
      FAILS(RegCreateKeyExW, ERROR_ACCESS_DENIED, 0),
      FAILS(RegDeleteKeyExW, ERROR_ACCESS_DENIED, 0),
      FAILS(RegEnumKeyExW, ERROR_ACCESS_DENIED, 0),
      FAILS(RegOpenKeyExW, ERROR_ACCESS_DENIED, 0),
      FAILS(RegQueryInfoKeyW, ERROR_ACCESS_DENIED, 0),
      FAILS(RegSetValueExW, ERROR_ACCESS_DENIED, 0),
      // shell32: a value up to 32 is the failure's number
      FAILS(ShellExecuteW, reinterpret_cast<HINSTANCE>(SE_ERR_ACCESSDENIED), kDenied),
      // comctl32
      FAILS(ImageList_AddMasked, -1, kMemory),
      FAILS(ImageList_Create, static_cast<HIMAGELIST>(nullptr), kMemory),
      RELEASE_FAILS(ImageList_Destroy, FALSE, ERROR_INVALID_HANDLE),
      FAILS(ImageList_GetIconSize, FALSE, ERROR_INVALID_HANDLE),
      FAILS(InitCommonControlsEx, FALSE, kMemory),
      RELEASE_FAILS(RemoveWindowSubclass, FALSE, ERROR_INVALID_PARAMETER),
      FAILS(SetWindowSubclass, FALSE, kMemory),
      // gdi32
      FAILS(BitBlt, FALSE, ERROR_INVALID_HANDLE),
      FAILS(CreateBitmap, static_cast<HBITMAP>(nullptr), kMemory),
      FAILS(CreateCompatibleBitmap, static_cast<HBITMAP>(nullptr), kMemory),
      FAILS(CreateCompatibleDC, static_cast<HDC>(nullptr), kMemory),
      FAILS(CreateDIBSection, static_cast<HBITMAP>(nullptr), kMemory),
      FAILS(CreateFontIndirectW, static_cast<HFONT>(nullptr), kMemory),
      RELEASE_FAILS(DeleteDC, FALSE, ERROR_INVALID_HANDLE),
      RELEASE_FAILS(DeleteObject, FALSE, ERROR_INVALID_HANDLE),
      FAILS(GetCharWidth32W, FALSE, ERROR_INVALID_HANDLE),
      FAILS(GetDIBits, 0, ERROR_INVALID_PARAMETER),
      FAILS(GetDeviceCaps, 0, ERROR_INVALID_HANDLE),
      FAILS(GetObjectType, 0, ERROR_INVALID_HANDLE),
      FAILS(GetObjectW, 0, ERROR_INVALID_HANDLE),
      FAILS(GetStockObject, noObject, ERROR_INVALID_PARAMETER),
      FAILS(GetTextExtentPoint32W, FALSE, ERROR_INVALID_HANDLE),
      FAILS(RestoreDC, FALSE, ERROR_INVALID_PARAMETER),
      FAILS(SaveDC, 0, kMemory),
      FAILS(SelectObject, noObject, ERROR_INVALID_HANDLE),
      FAILS(SetBkMode, 0, ERROR_INVALID_HANDLE),
      FAILS(SetDIBits, 0, ERROR_INVALID_PARAMETER),
      FAILS(SetStretchBltMode, 0, ERROR_INVALID_HANDLE),
      FAILS(SetTextColor, CLR_INVALID, ERROR_INVALID_HANDLE),
      FAILS(StretchDIBits, 0, ERROR_INVALID_PARAMETER),
      // kernel32
      FAILS(ActivateActCtx, FALSE, kMemory),
      FAILS(AddVectoredExceptionHandler, static_cast<PVOID>(nullptr), kMemory),
      RELEASE_FAILS(CloseHandle, FALSE, ERROR_INVALID_HANDLE),
      FAILS(CreateActCtxW, invalidHandle, kMemory),
      FAILS(CreateEventA, static_cast<HANDLE>(nullptr), ERROR_NO_SYSTEM_RESOURCES),
      FAILS(CreateFileW, invalidHandle, kDenied),
      FAILS(CreateSemaphoreA, static_cast<HANDLE>(nullptr), ERROR_NO_SYSTEM_RESOURCES),
      FAILS(DuplicateHandle, FALSE, ERROR_NO_SYSTEM_RESOURCES),
      FAILS(FileTimeToSystemTime, FALSE, ERROR_INVALID_PARAMETER),
      RELEASE_FAILS(FindClose, FALSE, ERROR_INVALID_HANDLE),
      FAILS(FindFirstFileExW, invalidHandle, kDenied),
      FAILS(FindNextFileW, FALSE, kDenied),
      FAILS(FindResourceW, static_cast<HRSRC>(nullptr), ERROR_RESOURCE_TYPE_NOT_FOUND),
      FAILS(FormatMessageA, 0, kMemory),
      RELEASE_FAILS(FreeLibrary, FALSE, ERROR_INVALID_HANDLE),
      FAILS(GetCurrentDirectoryW, 0, kDenied),
      FAILS(GetFileAttributesW, INVALID_FILE_ATTRIBUTES, kDenied),
      FAILS(GetFileInformationByHandleEx, FALSE, kDenied),
      FAILS(GetHandleInformation, FALSE, ERROR_INVALID_HANDLE),
      FAILS(GetLogicalDriveStringsW, 0, kMemory),
      FAILS(GetModuleFileNameW, 0, ERROR_INSUFFICIENT_BUFFER),
      FAILS(GetModuleHandleA, static_cast<HMODULE>(nullptr), ERROR_MOD_NOT_FOUND),
      FAILS(GetModuleHandleExW, FALSE, ERROR_MOD_NOT_FOUND),
      FAILS(GetModuleHandleW, static_cast<HMODULE>(nullptr), ERROR_MOD_NOT_FOUND),
      FAILS(GetProcAddress, static_cast<FARPROC>(nullptr), ERROR_PROC_NOT_FOUND),
      FAILS(GetProcessAffinityMask, FALSE, kDenied),
      FAILS(GetProcessTimes, FALSE, kDenied),
      FAILS(GetSystemTimeAdjustment, FALSE, kDenied),
      FAILS(GetThreadContext, FALSE, kDenied),
      FAILS(GetThreadPriority, THREAD_PRIORITY_ERROR_RETURN, kDenied),
      FAILS(GetThreadTimes, FALSE, kDenied),
      FAILS(InitOnceExecuteOnce, FALSE, kMemory),
#if !defined(_WIN64)
      FAILS(IsWow64Process, FALSE, kDenied),
      FAILS(LoadLibraryA, static_cast<HMODULE>(nullptr), ERROR_MOD_NOT_FOUND),
#endif
      FAILS(LCMapStringW, 0, kMemory),
      FAILS(GlobalMemoryStatusEx, FALSE, ERROR_INVALID_PARAMETER),
      FAILS(LoadLibraryExW, static_cast<HMODULE>(nullptr), ERROR_MOD_NOT_FOUND),
      FAILS(LoadLibraryW, static_cast<HMODULE>(nullptr), ERROR_MOD_NOT_FOUND),
      FAILS(LoadResource, static_cast<HGLOBAL>(nullptr), ERROR_RESOURCE_DATA_NOT_FOUND),
      FAILS(LockResource, static_cast<LPVOID>(nullptr), ERROR_RESOURCE_DATA_NOT_FOUND),
      FAILS(MultiByteToWideChar, 0, ERROR_NO_UNICODE_TRANSLATION),
      FAILS(OpenProcess, static_cast<HANDLE>(nullptr), kDenied),
      FAILS(ReleaseSemaphore, FALSE, ERROR_TOO_MANY_POSTS),
      FAILS(RemoveVectoredExceptionHandler, 0, ERROR_INVALID_PARAMETER),
      FAILS(ResetEvent, FALSE, ERROR_INVALID_HANDLE),
      FAILS(ResumeThread, static_cast<DWORD>(-1), kDenied),
      FAILS(SetEvent, FALSE, ERROR_INVALID_HANDLE),
      FAILS(SetProcessAffinityMask, FALSE, kDenied),
      FAILS(SetSystemTime, FALSE, ERROR_PRIVILEGE_NOT_HELD),
      FAILS(SetThreadContext, FALSE, kDenied),
      FAILS(SetThreadPriority, FALSE, kDenied),
      FAILS(SleepConditionVariableSRW, FALSE, ERROR_TIMEOUT),
      FAILS(SuspendThread, static_cast<DWORD>(-1), kDenied),
      FAILS(TlsAlloc, TLS_OUT_OF_INDEXES, ERROR_NO_MORE_ITEMS),
      RELEASE_FAILS(TlsFree, FALSE, ERROR_INVALID_PARAMETER),
      FAILS(TlsSetValue, FALSE, ERROR_INVALID_PARAMETER),
      FAILS(VirtualProtect, FALSE, kDenied),
      FAILS(VirtualQuery, 0, ERROR_INVALID_PARAMETER),
      FAILS(WaitForMultipleObjects, WAIT_FAILED, ERROR_INVALID_HANDLE),
      FAILS(WaitForSingleObject, WAIT_FAILED, ERROR_INVALID_HANDLE),
      FAILS(WideCharToMultiByte, 0, ERROR_INSUFFICIENT_BUFFER),
      // msvcrt: errno says what failed
      FAILS_CRT(_beginthreadex, 0, EAGAIN),
      FAILS_CRT(_close, -1, EBADF),
      FAILS_CRT(_open, -1, EACCES),
      FAILS_CRT(_read, -1, EIO),
      FAILS_CRT(_strdup, static_cast<char *>(nullptr), ENOMEM),
      FAILS_CRT(_write, -1, ENOSPC),
      FAILS_CRT(calloc, static_cast<void *>(nullptr), ENOMEM),
      FAILS_CRT(fprintf, -1, ENOSPC),
      FAILS_CRT(fputc, EOF, ENOSPC),
      FAILS_CRT(fputs, EOF, ENOSPC),
      FAILS_CRT(fputwc, WEOF, ENOSPC),
      FAILS_CRT(fwprintf, -1, ENOSPC),
      FAILS_CRT(fwrite, 0, ENOSPC),
      FAILS_CRT(malloc, static_cast<void *>(nullptr), ENOMEM),
      FAILS_CRT(printf, -1, ENOSPC),
      FAILS_CRT(realloc, static_cast<void *>(nullptr), ENOMEM),
      FAILS_CRT(vfprintf, -1, ENOSPC),
      // user32
      FAILS(AdjustWindowRectEx, FALSE, ERROR_INVALID_PARAMETER),
      FAILS(CreateIconIndirect, static_cast<HICON>(nullptr), kMemory),
      FAILS(CreateWindowExW, static_cast<HWND>(nullptr), kMemory),
      RELEASE_FAILS(DestroyIcon, FALSE, ERROR_INVALID_CURSOR_HANDLE),
      RELEASE_FAILS(DestroyWindow, FALSE, kDenied),
      FAILS(DrawTextW, 0, ERROR_INVALID_HANDLE),
      FAILS(EnumThreadWindows, FALSE, ERROR_INVALID_PARAMETER),
      FAILS(GetActiveWindow, static_cast<HWND>(nullptr), 0),
      FAILS(GetAncestor, static_cast<HWND>(nullptr), ERROR_INVALID_WINDOW_HANDLE),
      FAILS(GetCapture, static_cast<HWND>(nullptr), 0),
      FAILS(GetClassNameW, 0, ERROR_INVALID_WINDOW_HANDLE),
      FAILS(GetClientRect, FALSE, ERROR_INVALID_WINDOW_HANDLE),
      FAILS(GetComboBoxInfo, FALSE, ERROR_INVALID_WINDOW_HANDLE),
      FAILS(GetCursorPos, FALSE, kDenied),
      FAILS(GetDC, static_cast<HDC>(nullptr), ERROR_DC_NOT_FOUND),
      FAILS(GetDlgCtrlID, 0, ERROR_INVALID_WINDOW_HANDLE),
      FAILS(GetFocus, static_cast<HWND>(nullptr), 0),
      FAILS(GetKeyboardState, FALSE, kDenied),
      FAILS(GetMessageW, -1, ERROR_INVALID_WINDOW_HANDLE),
      FAILS(GetMonitorInfoW, FALSE, ERROR_INVALID_MONITOR_HANDLE),
      FAILS(GetNextDlgTabItem, static_cast<HWND>(nullptr), ERROR_INVALID_WINDOW_HANDLE),
      FAILS(GetParent, static_cast<HWND>(nullptr), ERROR_INVALID_WINDOW_HANDLE),
      FAILS(GetWindow, static_cast<HWND>(nullptr), ERROR_INVALID_WINDOW_HANDLE),
#if defined(_WIN64)
      FAILS(GetClassLongPtrW, 0, ERROR_INVALID_WINDOW_HANDLE),
      FAILS(GetWindowLongPtrW, 0, ERROR_INVALID_WINDOW_HANDLE),
      FAILS(SetWindowLongPtrW, 0, ERROR_INVALID_WINDOW_HANDLE),
#else
      FAILS(GetClassLongW, 0, ERROR_INVALID_WINDOW_HANDLE),
      FAILS(GetWindowLongW, 0, ERROR_INVALID_WINDOW_HANDLE),
      FAILS(SetWindowLongW, 0, ERROR_INVALID_WINDOW_HANDLE),
#endif
      FAILS(GetWindowRect, FALSE, ERROR_INVALID_WINDOW_HANDLE),
      FAILS(GetWindowTextLengthW, 0, ERROR_INVALID_WINDOW_HANDLE),
      FAILS(GetWindowTextW, 0, ERROR_INVALID_WINDOW_HANDLE),
      FAILS(InflateRect, FALSE, ERROR_INVALID_PARAMETER),
      FAILS(InvalidateRect, FALSE, ERROR_INVALID_WINDOW_HANDLE),
      FAILS(LoadCursorW, static_cast<HCURSOR>(nullptr), ERROR_RESOURCE_NAME_NOT_FOUND),
      FAILS(LoadImageW, static_cast<HANDLE>(nullptr), kMemory),
      FAILS(MapWindowPoints, 0, ERROR_INVALID_WINDOW_HANDLE),
      FAILS(MessageBoxW, 0, kMemory),
      FAILS(MonitorFromRect, static_cast<HMONITOR>(nullptr), ERROR_INVALID_PARAMETER),
      FAILS(OffsetRect, FALSE, ERROR_INVALID_PARAMETER),
      FAILS(PostMessageW, FALSE, ERROR_NOT_ENOUGH_QUOTA),
      FAILS(PostThreadMessageW, FALSE, ERROR_NOT_ENOUGH_QUOTA),
      FAILS(RedrawWindow, FALSE, ERROR_INVALID_WINDOW_HANDLE),
      FAILS(RegisterClassExW, 0, kMemory),
      RELEASE_FAILS(ReleaseDC, 0, ERROR_DC_NOT_FOUND),
      FAILS(SetActiveWindow, static_cast<HWND>(nullptr), kDenied),
      FAILS(SetFocus, static_cast<HWND>(nullptr), ERROR_INVALID_WINDOW_HANDLE),
      FAILS(SetForegroundWindow, FALSE, kDenied),
      FAILS(SetKeyboardState, FALSE, kDenied),
      FAILS(SetWindowPos, FALSE, ERROR_INVALID_WINDOW_HANDLE),
      FAILS(SetWindowTextW, FALSE, kMemory),
      FAILS(SetWindowsHookExW, static_cast<HHOOK>(nullptr), kMemory),
      RELEASE_FAILS(UnhookWindowsHookEx, FALSE, ERROR_INVALID_HOOK_HANDLE),
      RELEASE_FAILS(UnregisterClassW, FALSE, ERROR_CLASS_HAS_WINDOWS),
      // oleaut32, oleacc and ole32: HRESULTs
      FAILS(DispGetIDsOfNames, E_OUTOFMEMORY, 0),
      FAILS(DispInvoke, E_OUTOFMEMORY, 0),
      FAILS(LoadTypeLibEx, TYPE_E_CANTLOADLIBRARY, 0),
      FAILS(SafeArrayAccessData, E_UNEXPECTED, 0),
      FAILS(SafeArrayCreate, static_cast<SAFEARRAY *>(nullptr), 0),
      RELEASE_FAILS(SafeArrayDestroy, DISP_E_ARRAYISLOCKED, 0),
      FAILS(SafeArrayGetVartype, E_INVALIDARG, 0),
      FAILS(SafeArrayUnaccessData, E_UNEXPECTED, 0),
      FAILS(SysAllocStringLen, static_cast<BSTR>(nullptr), 0),
      RELEASE_FAILS(VariantClear, DISP_E_BADVARTYPE, 0),
      FAILS(CreateStdAccessibleObject, E_OUTOFMEMORY, 0),
      FAILS(LresultFromObject, E_OUTOFMEMORY, 0),
      FAILS(CoCreateInstance, E_OUTOFMEMORY, 0),
      RELEASE_FAILS(CoDisconnectObject, E_FAIL, 0),
      FAILS(CreateErrorInfo, E_OUTOFMEMORY, 0),
      FAILS(CreateOleAdviseHolder, E_OUTOFMEMORY, 0),
      FAILS(OleRegEnumVerbs, E_OUTOFMEMORY, 0),
      FAILS(OleRegGetUserType, E_OUTOFMEMORY, 0),
      FAILS(SetErrorInfo, E_OUTOFMEMORY, 0),
      FAILS(StringFromGUID2, 0, 0),
    // clang-format on
  };
  return rules;
}

} // namespace

// True when the name is in the list, by an exact comparison that minds case. The entries are plain
// strings and not addresses, so the list can hold data such as _iob, and names that exist on one
// architecture only, such as _setjmp3 for 32-bit and __C_specific_handler for 64-bit, without any
// #if. False does not mean that a rule exists: FailureRuleOf may still return null. A function
// belongs here or in the table, not in both, or the two answers would contradict each other.
bool CannotFail(std::string_view name) {
  // Memory and string routines, the runtime's start and end, locks, identities, answers that are
  // no failure (IsWindow, PeekMessageW), the message functions whose result is the window's own,
  // the unwinder's, and data the C runtime exports.
  static constexpr std::string_view kCannotFail[]{"AcquireSRWLockExclusive",
                                                  "CallNextHookEx",
                                                  "CallWindowProcW",
                                                  "CharLowerW",
                                                  "CharUpperW",
                                                  "DeactivateActCtx",
                                                  "DefSubclassProc",
                                                  "DefWindowProcW",
                                                  "DeleteCriticalSection",
                                                  "DispatchMessageW",
                                                  "EnableWindow",
                                                  "EnterCriticalSection",
                                                  "FreeLibraryAndExitThread", // a thread's end: it does not return
                                                  "GetCurrentProcess",
                                                  "GetCurrentProcessId",
                                                  "GetCurrentThread",
                                                  "GetCurrentThreadId",
                                                  "GetKeyState",
                                                  "GetLastError",
                                                  "GetMessagePos",
                                                  "GetMessageTime",
                                                  "GetSysColor",
                                                  "GetSystemTimeAsFileTime",
                                                  "GetTickCount64",
                                                  "InitializeCriticalSection",
                                                  "IsChild",
                                                  "IsDBCSLeadByteEx",
                                                  "IsDebuggerPresent",
                                                  "IsDialogMessageW",
                                                  "IsWindow",
                                                  "IsWindowEnabled",
                                                  "IsWindowVisible",
                                                  "LeaveCriticalSection",
                                                  "LocalFree",
                                                  "MulDiv",
                                                  "OutputDebugStringA",
                                                  "PeekMessageW",
                                                  "PostQuitMessage",
                                                  "PtInRect",
                                                  "QueryPerformanceCounter",
                                                  "QueryPerformanceFrequency",
                                                  "ReleaseSRWLockExclusive",
                                                  "RaiseException",
                                                  "ReleaseActCtx",
                                                  "RtlCaptureContext",
                                                  "RtlLookupFunctionEntry",
                                                  "RtlUnwindEx",
                                                  "RtlVirtualUnwind",
                                                  "SendMessageW",
                                                  "SetCursor",
                                                  "SetLastError",
                                                  "ShowWindow",
                                                  "Sleep",
                                                  "SysFreeString",
                                                  "SysStringLen",
                                                  "TlsGetValue",
                                                  "TranslateMessage",
                                                  "TryEnterCriticalSection",
                                                  "VariantInit",
                                                  "WakeAllConditionVariable",
                                                  "__C_specific_handler",
                                                  "___lc_codepage_func",
                                                  "___mb_cur_max_func",
                                                  "__iob_func",
                                                  "__mb_cur_max",
                                                  "_amsg_exit",
                                                  "_assert",
                                                  "_endthreadex",
                                                  "_errno",
                                                  "_exit",
                                                  "_initterm",
                                                  "_iob",
                                                  "_lock",
                                                  "_setjmp",
                                                  "_setjmp3",
                                                  "_ultoa",
                                                  "_unlock",
                                                  "_wcsicmp",
                                                  "_wcsnicmp",
                                                  "abort",
                                                  "atoi",
                                                  "exit",
                                                  "free",
                                                  "getenv",
                                                  "isspace",
                                                  "localeconv",
                                                  "longjmp",
                                                  "memchr",
                                                  "memcmp",
                                                  "memcpy",
                                                  "memmove",
                                                  "memset",
                                                  "setlocale",
                                                  "signal",
                                                  "sprintf",
                                                  "strchr",
                                                  "strcmp",
                                                  "strerror",
                                                  "strlen",
                                                  "strncmp",
                                                  "strstr",
                                                  "strtoul",
                                                  "towupper",
                                                  "wcscmp",
                                                  "wcslen"};
  // A linear search, because the list is not strictly sorted: RaiseException stands after
  // ReleaseSRWLockExclusive, for example, and a binary search could miss names.
  return std::find(std::begin(kCannotFail), std::end(kCannotFail), name) != std::end(kCannotFail);
}

// Finds a row by its exact name, so a function's A and W forms are different names: LoadLibraryExW
// has a row, and asking for LoadLibraryExA gives null. The table keeps ownership of the result,
// which the caller must not free. When a name occurs twice the first row wins, so a changed rule
// has to replace the old row and not follow it.
const FailureRule *FailureRuleOf(std::string_view name) {
  // The loop variable has to stay a reference: the address returned below must be that of the row
  // in the table, not of a copy that ends with the loop.
  for (const NamedRule &named : Rules()) {
    if (named.name == name) {
      return &named.rule;
    }
  }
  // Null says that the table has no rule for this name. It is also the answer for names that
  // CannotFail accepts, such as memcpy, so a caller that wants to find forgotten functions has to
  // ask both.
  return nullptr;
}
