// The component file's memory for C++ exceptions, in place of the C++ runtime's own: the thrown
// objects, and each thread's record of the exceptions it is handling.
//
// An exception thrown because memory ran out must not need memory. The runtime keeps a reserve
// for the objects, but behind a lock of the thread library that allocates the first time it is
// taken, and that throws when it cannot: with every allocation failing, the throw allocated an
// exception for the lock's failure, which took the lock again, until the stack ran out. And it
// keeps each thread's record in an emulated thread_local, allocated at the thread's first throw,
// where a failure ends the process. Here the reserve is a fixed block of the file's own, whose
// slots are taken with an atomic exchange, and the records are in a TLS slot made when the file
// loads, each allocated with a fixed spare behind it: nothing on the way to a thrown object can
// fail but by the reserve running out, which ends the process as the runtime's own would.
#include "registration/exception_memory.h"

#include <windows.h>

#include <unwind.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <typeinfo>

namespace {

// The runtime's header before each thrown object (__cxa_refcounted_exception: the Itanium C++
// ABI's __cxa_exception with a reference count in front) and the record of a rethrown exception
// (__cxa_dependent_exception), mirrored for their sizes: the runtime finds each header at this
// distance before the object.
struct ExceptionHeader {
  std::type_info *exceptionType;
  void (*exceptionDestructor)(void *);
  void (*unexpectedHandler)();
  void (*terminateHandler)();
  ExceptionHeader *nextException;
  int handlerCount;
  int handlerSwitchValue;
  const unsigned char *actionRecord;
  const unsigned char *languageSpecificData;
  _Unwind_Ptr catchTemp;
  void *adjustedPtr;
  _Unwind_Exception unwindHeader;
};

struct RefcountedExceptionHeader {
  int referenceCount;
  ExceptionHeader exception;
};

struct DependentException {
  void *primaryException;
  void (*padding)(void *);
  void (*unexpectedHandler)();
  void (*terminateHandler)();
  ExceptionHeader *nextException;
  int handlerCount;
  int handlerSwitchValue;
  const unsigned char *actionRecord;
  const unsigned char *languageSpecificData;
  _Unwind_Ptr catchTemp;
  void *adjustedPtr;
  _Unwind_Exception unwindHeader;
};

// The sizes the runtime of this compiler uses (x86-64's unwinder keeps six words of its own).
static_assert(sizeof(RefcountedExceptionHeader) == (sizeof(void *) == 8 ? 160 : 96));
static_assert(sizeof(DependentException) == sizeof(ExceptionHeader));

// Enough for the exceptions in flight at once on the threads of a host that has run out of memory:
// one per thread, with the one its clean-up may throw and catch meanwhile.
constexpr std::size_t kSlots = 16;
constexpr std::size_t kSlotSize = 512;

struct Reserve {
  alignas(alignof(std::max_align_t) > 16 ? alignof(std::max_align_t) : 16) unsigned char slots[kSlots][kSlotSize];
  std::atomic<bool> taken[kSlots];
};

Reserve reserve{};

void *FromReserve(std::size_t size) noexcept {
  if (size > kSlotSize)
    return nullptr;
  for (std::size_t slot = 0; slot < kSlots; ++slot) {
    if (!reserve.taken[slot].exchange(true, std::memory_order_acquire))
      return reserve.slots[slot];
  }
  return nullptr;
}

// False for memory that is not the reserve's.
bool BackToReserve(void *block) noexcept {
  const auto address = reinterpret_cast<std::uintptr_t>(block);
  const auto first = reinterpret_cast<std::uintptr_t>(&reserve.slots[0][0]);
  if (address < first || address >= first + sizeof(reserve.slots))
    return false;
  reserve.taken[(address - first) / kSlotSize].store(false, std::memory_order_release);
  return true;
}

void *Allocate(std::size_t size) noexcept {
  void *block = std::malloc(size);
  if (block == nullptr)
    block = FromReserve(size);
  if (block == nullptr)
    std::terminate();
  return block;
}

void Free(void *block) noexcept {
  if (!BackToReserve(block))
    std::free(block);
}

// A thread's record (the ABI's __cxa_eh_globals): the exceptions caught and not yet done with,
// and the count of those thrown and not yet caught.
struct ThreadRecord {
  void *caughtExceptions;
  unsigned int uncaughtExceptions;
};

// For the threads whose record finds no memory; given back as the thread ends.
constexpr std::size_t kSpareRecords = 64;
ThreadRecord spareRecords[kSpareRecords]{};
std::atomic<bool> spareTaken[kSpareRecords]{};

INIT_ONCE recordSlotMade = INIT_ONCE_STATIC_INIT;
DWORD recordSlot = TLS_OUT_OF_INDEXES;

BOOL CALLBACK MakeRecordSlot(PINIT_ONCE, PVOID, PVOID *) noexcept {
  recordSlot = TlsAlloc();
  return recordSlot != TLS_OUT_OF_INDEXES ? TRUE : FALSE;
}

bool RecordSlotMade() noexcept {
  return InitOnceExecuteOnce(&recordSlotMade, MakeRecordSlot, nullptr, nullptr) != FALSE;
}

ThreadRecord *SpareRecord() noexcept {
  for (std::size_t spare = 0; spare < kSpareRecords; ++spare) {
    if (!spareTaken[spare].exchange(true, std::memory_order_acquire))
      return &spareRecords[spare];
  }
  return nullptr;
}

// The calling thread's record, made on its first use; keeps the thread's last error, which a
// handler may read after the throw.
ThreadRecord *RecordOfThread() noexcept {
  const DWORD lastError = GetLastError();
  if (!RecordSlotMade())
    std::terminate();
  auto *record = static_cast<ThreadRecord *>(TlsGetValue(recordSlot));
  if (record == nullptr) {
    record = static_cast<ThreadRecord *>(std::calloc(1, sizeof(ThreadRecord)));
    if (record == nullptr)
      record = SpareRecord();
    // The slot was made for this file alone and is set for this thread now: a failure here is a
    // system without memory for one pointer, which the runtime's own record would not survive.
    if (record == nullptr || !TlsSetValue(recordSlot, record))
      std::terminate();
  }
  SetLastError(lastError);
  return record;
}

} // namespace

bool PrepareExceptionMemory() noexcept { return RecordSlotMade(); }

void ReleaseThreadExceptionRecord() noexcept {
  if (recordSlot == TLS_OUT_OF_INDEXES)
    return;
  auto *record = static_cast<ThreadRecord *>(TlsGetValue(recordSlot));
  if (record == nullptr)
    return;
  TlsSetValue(recordSlot, nullptr);
  if (record >= &spareRecords[0] && record < &spareRecords[0] + kSpareRecords) {
    *record = ThreadRecord{};
    spareTaken[static_cast<std::size_t>(record - &spareRecords[0])].store(false, std::memory_order_release);
  } else {
    std::free(record);
  }
}

// The runtime's entry points, by the C++ ABI's names; the linker takes these before the runtime's.
extern "C" void *__cxa_get_globals() noexcept { return RecordOfThread(); }

extern "C" void *__cxa_get_globals_fast() noexcept { return RecordOfThread(); }

extern "C" void *__cxa_allocate_exception(std::size_t thrownSize) noexcept {
  void *block = Allocate(thrownSize + sizeof(RefcountedExceptionHeader));
  std::memset(block, 0, sizeof(RefcountedExceptionHeader));
  return static_cast<unsigned char *>(block) + sizeof(RefcountedExceptionHeader);
}

extern "C" void __cxa_free_exception(void *thrown) noexcept {
  Free(static_cast<unsigned char *>(thrown) - sizeof(RefcountedExceptionHeader));
}

extern "C" void *__cxa_allocate_dependent_exception() noexcept {
  void *block = Allocate(sizeof(DependentException));
  std::memset(block, 0, sizeof(DependentException));
  return block;
}

extern "C" void __cxa_free_dependent_exception(void *dependent) noexcept { Free(dependent); }
