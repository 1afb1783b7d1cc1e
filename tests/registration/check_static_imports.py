#!/usr/bin/env python3
"""check_static_imports.py OBJDUMP DOCS OCX...

Every DLL a component file imports statically must be one of Windows' known DLLs, which the
loader takes from the system alone: any other would be looked for in the component's own folder
first. The imports must also be exactly those that the docs' table lists ("## DLLs from the
component's folder"), so that a new import is a decision written down."""
import re
import subprocess
import sys

# HKLM\\System\\CurrentControlSet\\Control\\Session Manager\\KnownDLLs, the names that Windows 7 and
# Windows 10 and 11 all list (the component must run on each).
KNOWN_DLLS = {
    "advapi32.dll", "clbcatq.dll", "comdlg32.dll", "gdi32.dll", "imagehlp.dll", "imm32.dll",
    "kernel32.dll", "msctf.dll", "msvcrt.dll", "normaliz.dll", "nsi.dll", "ole32.dll",
    "oleaut32.dll", "psapi.dll", "rpcrt4.dll", "sechost.dll", "setupapi.dll", "shell32.dll",
    "shlwapi.dll", "user32.dll", "wldap32.dll", "ws2_32.dll",
}


def imports(objdump, path):
    dump = subprocess.run([objdump, "-p", path], check=True, capture_output=True, text=True).stdout
    return set(re.findall(r"^\s*DLL Name: (\S+)$", dump, re.MULTILINE))


def documented(docs):
    text = open(docs, encoding="utf-8").read()
    section = text.split("## DLLs from the component's folder", 1)
    if len(section) != 2:
        sys.exit(f"check_static_imports: {docs} has no section on the component's DLLs")
    body = section[1].split("\n## ", 1)[0]
    return set(re.findall(r"^\| `([^`]+\.dll)` \|", body, re.MULTILINE | re.IGNORECASE))


def main():
    objdump, docs, *files = sys.argv[1:]
    listed = documented(docs)
    failures = []
    for path in files:
        found = imports(objdump, path)
        if not found:
            failures.append(f"{path}: objdump found no imports")
        for name in sorted(found - listed):
            failures.append(f"{path} imports {name}, which {docs} does not list")
        for name in sorted(listed - found):
            failures.append(f"{docs} lists {name}, which {path} does not import")
        for name in sorted(found):
            if name.lower() not in KNOWN_DLLS:
                failures.append(f"{path} imports {name}, which is not a known DLL: load it from the system folder")
        print(f"{path}: {' '.join(sorted(found))}")
    for failure in failures:
        print(failure, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
