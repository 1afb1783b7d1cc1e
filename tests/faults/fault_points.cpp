#include "tests/faults/fault_points.h"

#include "tests/faults/failure_rules.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

// The thunks: one per patched import, each a fixed 16 bytes that puts its number where the common
// part finds it. The common part asks FaultDecide whether this call fails; if not it jumps to the
// real function with every argument register as the caller left it, so the thunk leaves no frame.
extern "C" {
constexpr int kFaultPoints = 512;
std::uintptr_t faultFailValues[kFaultPoints];
std::uint32_t faultStackBytes[kFaultPoints];
extern char FaultThunks[];
void *FaultDecide(std::uint32_t point);
}

#if defined(__x86_64__)
asm(R"(
  .text
  .balign 16
  .globl FaultThunks
FaultThunks:
  .set fault_point, 0
  .rept 512
  .balign 16
  movl $fault_point, %r11d
  jmp FaultCommon
  .set fault_point, fault_point + 1
  .endr
FaultCommon:
  pushq %rcx
  pushq %rdx
  pushq %r8
  pushq %r9
  pushq %r11
  subq $0x60, %rsp
  movdqu %xmm0, 0x20(%rsp)
  movdqu %xmm1, 0x30(%rsp)
  movdqu %xmm2, 0x40(%rsp)
  movdqu %xmm3, 0x50(%rsp)
  movl %r11d, %ecx
  call FaultDecide
  movdqu 0x20(%rsp), %xmm0
  movdqu 0x30(%rsp), %xmm1
  movdqu 0x40(%rsp), %xmm2
  movdqu 0x50(%rsp), %xmm3
  addq $0x60, %rsp
  popq %r11
  popq %r9
  popq %r8
  popq %rdx
  popq %rcx
  testq %rax, %rax
  jz 1f
  jmpq *%rax
1:
  leaq faultFailValues(%rip), %r10
  movq (%r10,%r11,8), %rax
  ret
)");
#elif defined(__i386__)
asm(R"(
  .text
  .balign 16
  .globl _FaultThunks
_FaultThunks:
  .set fault_point, 0
  .rept 512
  .balign 16
  pushl $fault_point
  jmp FaultCommon
  .set fault_point, fault_point + 1
  .endr
FaultCommon:
  pushl (%esp)
  call _FaultDecide
  addl $4, %esp
  popl %edx
  testl %eax, %eax
  jz 1f
  jmp *%eax
1:
  movl _faultStackBytes(,%edx,4), %ecx
  movl _faultFailValues(,%edx,4), %eax
  popl %edx
  addl %ecx, %esp
  jmp *%edx
)");
#else
#error "the thunks are written for x86 and x64"
#endif

namespace {
struct PointState {
  void *original = nullptr;
  const FailureRule *rule = nullptr;
  std::atomic<long> calls{0};
};
PointState points[kFaultPoints];
std::atomic<bool> counting{false};
std::atomic<long> armedPoint{-1};
std::atomic<long> armedCall{0};
std::atomic<bool> armedFromNthOn{false};
std::atomic<long> failed{0};

template <class T> T *At(HMODULE module, DWORD offset) {
  return reinterpret_cast<T *>(reinterpret_cast<BYTE *>(module) + offset);
}

// Data the C runtime exports (_iob, __mb_cur_max) sits in the table beside its functions; only
// slots that point at code are routed.
bool PointsAtCode(void *address) {
  MEMORY_BASIC_INFORMATION memory{};
  if (VirtualQuery(address, &memory, sizeof(memory)) == 0) {
    return false;
  }
  constexpr DWORD kExecutable = PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
  return (memory.Protect & kExecutable) != 0;
}

void Route(void **slot, void *thunk) {
  DWORD previous = 0;
  if (VirtualProtect(slot, sizeof(void *), PAGE_READWRITE, &previous) == FALSE) {
    throw std::runtime_error("VirtualProtect failed on an import slot");
  }
  *slot = thunk;
  VirtualProtect(slot, sizeof(void *), previous, &previous);
}
} // namespace

extern "C" __attribute__((force_align_arg_pointer)) void *FaultDecide(std::uint32_t point) {
  PointState &state = points[point];
  if (!counting.load(std::memory_order_relaxed)) {
    return state.original;
  }
  const long call = state.calls.fetch_add(1, std::memory_order_relaxed) + 1;
  if (armedPoint.load(std::memory_order_relaxed) != static_cast<long>(point)) {
    return state.original;
  }
  const long nth = armedCall.load(std::memory_order_relaxed);
  if (call == nth || (call > nth && armedFromNthOn.load(std::memory_order_relaxed))) {
    failed.fetch_add(1, std::memory_order_relaxed);
    if (state.rule->lastError != 0) {
      SetLastError(state.rule->lastError);
    }
    if (state.rule->errnoValue != 0) {
      errno = state.rule->errnoValue;
    }
    return nullptr;
  }
  return state.original;
}

FaultPoints &FaultPoints::Install(HMODULE module) {
  static FaultPoints installed;
  if (!installed.names_.empty()) {
    return installed;
  }
  const auto *dos = At<IMAGE_DOS_HEADER>(module, 0);
  const auto *nt = At<IMAGE_NT_HEADERS>(module, static_cast<DWORD>(dos->e_lfanew));
  const IMAGE_DATA_DIRECTORY &directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto *import = At<IMAGE_IMPORT_DESCRIPTOR>(module, directory.VirtualAddress); import->Name != 0; ++import) {
    const auto *byName = At<IMAGE_THUNK_DATA>(module, import->OriginalFirstThunk);
    auto *slots = At<IMAGE_THUNK_DATA>(module, import->FirstThunk);
    for (; byName->u1.AddressOfData != 0; ++byName, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(byName->u1.Ordinal)) {
        continue;
      }
      const char *name = At<IMAGE_IMPORT_BY_NAME>(module, static_cast<DWORD>(byName->u1.AddressOfData))->Name;
      const FailureRule *rule = FailureRuleOf(name);
      void **slot = reinterpret_cast<void **>(&slots->u1.Function);
      if (rule == nullptr && !CannotFail(name)) {
        installed.uncovered_.emplace_back(name);
      }
      if (rule == nullptr || !PointsAtCode(*slot)) {
        continue;
      }
      const std::size_t point = installed.names_.size();
      if (point == kFaultPoints) {
        throw std::runtime_error("more imports than thunks");
      }
      points[point].original = *slot;
      points[point].rule = rule;
      faultFailValues[point] = rule->value;
      faultStackBytes[point] = rule->stackBytes;
      installed.names_.emplace_back(name);
      Route(slot, FaultThunks + 16 * point);
    }
  }
  return installed;
}

std::size_t FaultPoints::Find(const std::string &name) const {
  for (std::size_t point = 0; point < names_.size(); ++point) {
    if (names_[point] == name) {
      return point;
    }
  }
  return names_.size();
}

bool FaultPoints::Releases(std::size_t point) const { return points[point].rule->releases; }

void FaultPoints::StartCounting() {
  counting = false;
  for (std::size_t point = 0; point < names_.size(); ++point) {
    points[point].calls = 0;
  }
  counting = true;
}

void FaultPoints::StopCounting() { counting = false; }

std::vector<long> FaultPoints::Calls() const {
  std::vector<long> calls;
  for (std::size_t point = 0; point < names_.size(); ++point) {
    calls.push_back(points[point].calls.load());
  }
  return calls;
}

void FaultPoints::Arm(std::size_t point, long call, FaultMode mode) {
  counting = false;
  failed = 0;
  armedCall = call;
  armedFromNthOn = mode == FaultMode::FromNthOn;
  armedPoint = static_cast<long>(point);
  StartCounting();
}

void FaultPoints::Disarm() {
  armedPoint = -1;
  counting = false;
}

long FaultPoints::Failed() const { return failed.load(); }
