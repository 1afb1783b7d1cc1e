#!/usr/bin/env python3
"""bill_of_materials.py VERSION BUNDLE BUILD OUTPUT

Writes the release's software bill of materials, CycloneDX 1.5 JSON, to OUTPUT: NormDialog of
VERSION, the two component files of BUNDLE (x86/Vostrel.ocx, x64/Vostrel.ocx) with their hashes,
and each runtime part that the link map of each file (BUILD/win32 and BUILD/win64,
registration/Vostrel.map) shows linked into it, with the Debian package it came from, its
version, its hash and its licence. A part this script knows no licence for fails the run, so
that a new part is not shipped unnamed (THIRD-PARTY-NOTICES must name it too). The document is
the same for the same files and toolchain: its time is SOURCE_DATE_EPOCH and its serial number
is named after its contents."""
import datetime
import hashlib
import json
import os
import re
import subprocess
import sys
import uuid

GCC = {"expression": "GPL-3.0-or-later WITH GCC-exception-3.1"}
ZPL = {"license": {"id": "ZPL-2.1"}}
# The licences of the parts, as THIRD-PARTY-NOTICES gives them (its sections in brackets).
LICENCES = {
    "libstdc++.a": [GCC],  # with the HP and SGI notices of its templates (section 2)
    "libgcc.a": [GCC],
    "libgcc_eh.a": [GCC],
    "libssp.a": [GCC],
    "crtbegin.o": [GCC],
    "crtend.o": [GCC],
    "dllcrt2.o": [{"license": {"name": "Public domain (mingw-w64 start-up code)"}}],
    "libmingw32.a": [ZPL],
    "libmingwex.a": [ZPL, {"license": {"name": "Lucent notice (gdtoa, mingw_pformat; section 4)"}}],
    "libmsvcrt.a": [ZPL],
    "libuuid.a": [ZPL],
    "libpthread.a": [{"license": {"id": "MIT"}}, {"license": {"name": "Lockless BSD licence (pthread.h; section 6)"}}],
}
# Import stubs of system DLLs carry no code of a runtime part.
IMPORT_STUB = re.compile(r"(lib\w+?(s\d+|h|t)|libmsvcrt_def[sht]\d*)\.o")
NAMESPACE = uuid.UUID("6b1a3c52-8d0e-4f77-9a43-2c5e1f0d7b19")


def linked_parts(link_map_path):
    """The toolchain's archives and objects that gave the file code, by their real paths."""
    link_map = open(link_map_path, encoding="utf-8", errors="replace").read()
    included = link_map.split("Archive member included", 1)[-1].split("\nDiscarded input sections", 1)[0]
    parts = set()
    for library, member in re.findall(r"^(/\S+?\.a)\((\S+?)\)", included, re.MULTILINE):
        if not IMPORT_STUB.fullmatch(member):
            parts.add(os.path.realpath(library))
    parts |= {os.path.realpath(path) for path in re.findall(r"^LOAD (/usr/\S+\.o)$", link_map, re.MULTILINE)}
    return sorted(parts)


def debian_package(path):
    """The installed Debian package that holds the file, with its version and architecture."""
    owner = subprocess.run(["dpkg-query", "-S", path], check=True, capture_output=True, text=True).stdout
    name = owner.split(":", 1)[0].split(",")[0].strip()
    version, arch = subprocess.run(["dpkg-query", "-W", "-f=${Version} ${Architecture}", name], check=True,
                                   capture_output=True, text=True).stdout.split()
    return name, version, arch


def hashes(path):
    data = open(path, "rb").read()
    return [{"alg": "SHA-256", "content": hashlib.sha256(data).hexdigest()},
            {"alg": "SHA-512", "content": hashlib.sha512(data).hexdigest()}]


def main():
    version, bundle, build, output = sys.argv[1:]
    components = []
    dependencies = []
    unknown = []
    for arch, flavour in (("x86", "win32"), ("x64", "win64")):
        file_ref = arch + "/Vostrel.ocx"
        part_refs = []
        for path in linked_parts(os.path.join(build, flavour, "registration", "Vostrel.map")):
            part = os.path.basename(path)
            if part not in LICENCES:
                unknown.append(arch + ": " + path)
                continue
            package, package_version, package_arch = debian_package(path)
            ref = arch + "/" + part
            part_refs.append(ref)
            components.append({
                "type": "library", "bom-ref": ref, "name": part, "version": package_version,
                "description": "linked statically into %s, from the Debian package %s" % (file_ref, package),
                "hashes": hashes(path), "licenses": LICENCES[part],
                "purl": "pkg:deb/debian/%s@%s?arch=%s" % (package, package_version, package_arch),
                "properties": [{"name": "normdialog:linked-from", "value": path}],
            })
        components.insert(len(components) - len(part_refs), {
            "type": "file", "bom-ref": file_ref, "name": "Vostrel.ocx", "version": version,
            "description": "the control for %s-bit programs, %s in the bundle" % ("32" if arch == "x86" else "64", file_ref),
            "hashes": hashes(os.path.join(bundle, arch, "Vostrel.ocx")), "licenses": [{"license": {"id": "MIT"}}],
        })
        dependencies.append({"ref": file_ref, "dependsOn": part_refs})
    if unknown:
        sys.exit("bill_of_materials: no licence known for the linked parts " + ", ".join(unknown) +
                 ": name them in THIRD-PARTY-NOTICES and here")
    dependencies.insert(0, {"ref": "NormDialog", "dependsOn": ["x86/Vostrel.ocx", "x64/Vostrel.ocx"]})
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "0"))
    document = {
        "bomFormat": "CycloneDX", "specVersion": "1.5", "version": 1,
        "metadata": {
            "timestamp": datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ"),
            "component": {
                "type": "library", "bom-ref": "NormDialog", "name": "NormDialog", "version": version,
                "description": "The NormDialog ActiveX control, Vostrel.ocx, for 32- and 64-bit Windows",
                "licenses": [{"license": {"id": "MIT"}}],
            },
        },
        "components": components,
        "dependencies": dependencies,
    }
    contents = json.dumps(document, sort_keys=True).encode()
    document["serialNumber"] = "urn:uuid:" + str(uuid.uuid5(NAMESPACE, hashlib.sha256(contents).hexdigest()))
    with open(output, "w", encoding="utf-8") as out:
        json.dump(document, out, indent=2)
        out.write("\n")


if __name__ == "__main__":
    main()
