#!/usr/bin/env python3
"""check_first_use_state.py NM OCX

The component file may hold no state that the thread runtime makes on first use: a function-local
static with a run-time initialiser (its guard takes the runtime's once and mutex, which allocate
and fail by aborting) or a thread_local (this compiler emulates it with memory allocated on a
thread's first use, where a failure ends the process). Such state shows in the file's symbols as
a "guard variable" or an "__emutls_v." variable; each one found is named."""
import subprocess
import sys

# The C++ runtime's own, not the component's: std::call_once's, which std::future uses for the
# listing's search fallback (listing/folder_read.cpp, StartSearch).
RUNTIME_OWN = {"__emutls_v._ZSt11__once_call", "__emutls_v._ZSt15__once_callable"}


def main():
    nm, ocx = sys.argv[1:]
    listed = subprocess.run([nm, ocx], check=True, capture_output=True, text=True).stdout
    demangled = subprocess.run([nm, "-C", ocx], check=True, capture_output=True, text=True).stdout
    found = set()
    for line in listed.splitlines():
        name = line.split()[-1] if line.split() else ""
        if name.startswith("__emutls_v.") and name not in RUNTIME_OWN:
            found.add(f"thread_local: {name}")
    for line in demangled.splitlines():
        if "guard variable for " in line:
            found.add("guarded static: " + line.split("guard variable for ", 1)[1])
    for item in sorted(found):
        print(item)
    if found:
        sys.exit(f"check_first_use_state: {len(found)} in {ocx}")
    print(f"check_first_use_state: none in {ocx}")


if __name__ == "__main__":
    main()
