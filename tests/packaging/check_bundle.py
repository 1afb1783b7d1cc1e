#!/usr/bin/env python3
"""check_bundle.py ROOT BUILD OLDER_VERSION

The release as scripts/package.sh leaves it: the zip holds exactly the bundle's files, each one
what the source tree or the build has; the component files are of their bitness; and the two
installer packages are built from raw registry rows (no self-registration, no custom action),
for their platform and folder, with the shared components alike in both and the own ones apart.
"""
import filecmp
import os
import re
import struct
import subprocess
import sys
import zipfile

root, build, older_version = sys.argv[1:4]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def version_of_source():
    text = open(os.path.join(root, "registration", "version.h")).read()
    parts = [re.search(r"NORMDIALOG_VERSION_%s (\d+)" % part, text).group(1) for part in ("MAJOR", "MINOR", "PATCH")]
    return ".".join(parts)


version = version_of_source()
name = "NormDialog-" + version
dist = os.path.join(build, "dist")
bundle = os.path.join(dist, name)

# The bundle's files, and where each comes from.
samples = os.path.join(root, "packaging", "samples")
expected = {
    "x86/Vostrel.ocx": os.path.join(build, "win32", "registration", "Vostrel.ocx"),
    "x64/Vostrel.ocx": os.path.join(build, "win64", "registration", "Vostrel.ocx"),
    "include/Vostrel.h": None,
    "include/Vostrel_i.c": None,
    "docs/reference.md": os.path.join(root, "docs", "reference.md"),
    "README.md": os.path.join(root, "README.md"),
    "LICENSE": os.path.join(root, "LICENSE"),
}
for picture in sorted(os.listdir(os.path.join(root, "docs"))):
    if picture.endswith(".png"):
        expected["docs/" + picture] = os.path.join(root, "docs", picture)
for folder, _, files in os.walk(samples):
    for file in files:
        path = os.path.join(folder, file)
        expected["samples/" + os.path.relpath(path, samples).replace(os.sep, "/")] = path
for sample in ("samples/show_open.vbs", "samples/show_open.js", "samples/NormDialog.bas",
               "samples/cpp/CMakeLists.txt", "samples/cpp/show_open.cpp"):
    check(sample in expected, "the source tree has no " + sample)

archive = os.path.join(dist, name + ".zip")
with zipfile.ZipFile(archive) as zipped:
    listed = {entry[len(name) + 1:] for entry in zipped.namelist()
              if entry.startswith(name + "/") and not entry.endswith("/")}
    check(all(entry.startswith(name + "/") for entry in zipped.namelist()),
          "the zip holds entries outside " + name + "/")
    check(listed == set(expected), "the zip's files: missing %s, extra %s"
          % (sorted(set(expected) - listed), sorted(listed - set(expected))))
    for entry, source in expected.items():
        if entry in listed:
            data = zipped.read(name + "/" + entry)
            check(data == open(os.path.join(bundle, entry), "rb").read(), entry + " differs between zip and folder")
            if source is not None:
                check(data == open(source, "rb").read(), entry + " is not " + source)


def machine(path):
    data = open(path, "rb").read()
    offset = struct.unpack_from("<I", data, 0x3C)[0]
    check(data[offset:offset + 4] == b"PE\0\0", path + " is no PE file")
    return struct.unpack_from("<H", data, offset + 4)[0]


check(machine(os.path.join(bundle, "x86", "Vostrel.ocx")) == 0x14C, "x86/Vostrel.ocx is not a 32-bit x86 file")
check(machine(os.path.join(bundle, "x64", "Vostrel.ocx")) == 0x8664, "x64/Vostrel.ocx is not an x64 file")
header = open(os.path.join(bundle, "include", "Vostrel.h")).read()
for declared in ("_NormDialog", "CLSID_NormDialog", "IID__NormDialog", "ShowOpen", "get_FileNameArray"):
    check(declared in header, "Vostrel.h does not declare " + declared)


def table(package, name):
    """The rows of one table of a package, as lists of texts (without the three header lines)."""
    result = subprocess.run(["msiinfo", "export", package, name], capture_output=True, text=True)
    if result.returncode != 0:
        return None
    return [line.split("\t") for line in result.stdout.splitlines()[3:]]


def tables(package):
    result = subprocess.run(["msiinfo", "tables", package], capture_output=True, text=True, check=True)
    return set(result.stdout.split())


def summary(package):
    result = subprocess.run(["msiinfo", "suminfo", package], capture_output=True, text=True, check=True)
    return dict(line.split(": ", 1) for line in result.stdout.splitlines() if ": " in line)


def package_facts(package):
    properties = {row[0]: row[1] for row in table(package, "Property")}
    components = {row[0]: row for row in table(package, "Component")}
    registry = {}
    for row in table(package, "Registry"):
        registry.setdefault(row[5], set()).add(tuple(row[1:5]))
    return properties, components, registry


packages = {}
for arch, template, program_files, upgrade_partner in (("x86", "Intel;1033", "ProgramFilesFolder", "x64"),
                                                       ("x64", "x64;1033", "ProgramFiles64Folder", "x86")):
    package = os.path.join(dist, "%s-%s.msi" % (name, arch))
    check(os.path.isfile(package), "no package " + package)
    if not os.path.isfile(package):
        continue
    check(summary(package).get("Template") == template, arch + ": platform is not " + template)
    present = tables(package)
    for absent in ("SelfReg", "CustomAction", "Class", "ProgId", "TypeLib"):
        check(absent not in present or not table(package, absent), arch + ": the package has rows in " + absent)
    properties, components, registry = package_facts(package)
    check(properties.get("ProductVersion") == version, arch + ": ProductVersion is not " + version)
    check(properties.get("ALLUSERS") == "1", arch + ": not a per-machine package")
    files = table(package, "File")
    check(len(files) == 1 and files[0][2] == "Vostrel.ocx", arch + ": the package's files are " + str(files))
    directories = {row[0]: row for row in table(package, "Directory")}
    check(directories.get("INSTALLFOLDER", [None, None])[1] == program_files,
          arch + ": the install folder is not below " + program_files)
    check(all(row[0] == "2" for rows in registry.values() for row in rows), arch + ": a key outside HKLM")
    packages[arch] = (properties, components, registry)

if len(packages) == 2:
    (p86, c86, r86), (p64, c64, r64) = packages["x86"], packages["x64"]
    check(p86["UpgradeCode"] != p64["UpgradeCode"], "the packages share an upgrade code, so one would replace the other")
    shared = set(c86) & set(c64)
    check(shared == {"ProgId", "TypeLib", "Interfaces32", "Interfaces64"}, "shared components: " + str(sorted(shared)))
    for component in shared:
        # Same identifier, attributes (registry view) and rows: Windows Installer counts them as one.
        check(c86[component][1:4] == c64[component][1:4] and r86.get(component) == r64.get(component),
              component + " differs between the packages")
    check(c86["Control32"][3] == "0" and c64["Control64"][3] == "256",
          "the own components are not in their bitness's view")
    check(c86["Control32"][1] != c64["Control64"][1], "the own components share an identifier")
    for arch, (properties, _, _) in packages.items():
        older = os.path.join(build, "packaging-tests", "older", "NormDialog-%s-%s.msi" % (older_version, arch))
        older_properties, older_components, _ = package_facts(older)
        check(older_properties.get("ProductVersion") == older_version, arch + ": the older package's version")
        check(older_properties["UpgradeCode"] == properties["UpgradeCode"], arch + ": the older package's family")
        check({key: row[1] for key, row in older_components.items()} ==
              {key: row[1] for key, row in packages[arch][1].items()},
              arch + ": component identifiers changed between versions")

for failure in failures:
    print("FAILED:", failure)
print("%d failure(s)" % len(failures))
sys.exit(1 if failures else 0)
