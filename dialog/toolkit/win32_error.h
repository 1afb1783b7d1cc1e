#pragma once

// Throws std::system_error with the thread's last error, naming the call, when ok is false.
void CheckWin32(bool ok, const char *what);
