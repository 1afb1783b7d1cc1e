#pragma once

#include <windows.h>

// True when neither the window nor any of its visible children has anything left to paint: what
// the system shows of it is drawn. Asked from another thread while the window's own thread runs,
// it tells when a window that has just shown is drawn through.
bool NothingToPaint(HWND window);
