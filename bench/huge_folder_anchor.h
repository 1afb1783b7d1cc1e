#pragma once

// The anchor a user would otherwise pick: the system's own file dialog, opened on a folder.

#include <cstddef>
#include <string>

enum class SystemDialogStyle { Explorer, OldStyle };

// Opens GetOpenFileNameW on the folder and reports, as result lines for the parent: "full" (from
// the call until the dialog's file list holds expectedItems items), "painted" (then drawn),
// "idle" (then its message queue empty), "close" (from the cancel until the call returned), the
// memory growth at idle, and "seen", the items of the list, all along while it fills. The
// Explorer style's list is the list view of its shell view; the old style's is its file list box,
// which holds the files only.
void MeasureSystemDialog(SystemDialogStyle style, const std::wstring &folder, std::size_t expectedItems);
