#pragma once
// The component file's memory for C++ exceptions (exception_memory.cpp): DllMain's part.

// Makes the TLS slot of the threads' exception records; false when the system has none, and the
// file must not load then.
bool PrepareExceptionMemory() noexcept;

// Frees the calling thread's record, as the thread ends.
void ReleaseThreadExceptionRecord() noexcept;
