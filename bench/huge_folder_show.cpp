#include "bench/huge_folder_show.h"

// ---------------------------------------------------------------------------------------------
// Not measured yet: the dialog window is being written. Once frmCD can be created and shown with
// no host, this creates it, calls its ShowFolder on the folder, times it until the list holds
// every item and again after UpdateWindow, lists again after a filter change, then unloads the
// window and times Form_Unload's clear.
// ---------------------------------------------------------------------------------------------
std::optional<ShowFolderTimes> MeasureShowFolder(const std::wstring &) { return std::nullopt; }
