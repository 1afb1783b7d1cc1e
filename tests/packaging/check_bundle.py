#!/usr/bin/env python3
"""check_bundle.py ROOT BUILD OLDER_VERSION

The release as the packaging fixture made it:
- the zip holds exactly the bundle's files, each what the source tree has or, for the component
  files, the build's file stripped, linked to its debug information in the symbols zip, for
  Windows programs; the assembly manifests name the class the packages register;
- every file of the release is signed with the fixture's certificate and time-stamped by its
  time-stamp authority; the release made again in another folder is the same bit for bit once
  the signatures are removed, and the unsigned older release made twice is the same as it is;
  none names a build folder, and every entry is dated at the release's time (the commit's, as
  scripts/lib/source-date.sh finds it); SHA256SUMS lists every file of the release;
- the documents name the release's version (also the sample's application manifest, so that a
  bundle of another version works without registration as well), the changelog dates every
  version;
- the shipped files are hardened (stack protector, checked functions, ASLR, DEP) and import only
  Windows system DLLs, and every runtime part linked into them is named in THIRD-PARTY-NOTICES;
- the packages keep the Windows Installer rules they rely on (no validator runs here): 64-bit
  components only in the x64 package and each in its bitness's folder, one key path of the
  component's own per component, component identifiers unique, the same in both packages for the
  same component and in every version, every component in a feature, registry rows in their view;
  raw registry rows only (no self-registration, no custom action); and product codes fixed by
  version and platform.
"""
import datetime
import functools
import hashlib
import json
import os
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zipfile
import zlib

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
again = os.path.join(build, "packaging-tests", "again")
older_release = os.path.join(build, "packaging-tests", "older")
older_again = os.path.join(build, "packaging-tests", "older-again")
signing = os.path.join(build, "packaging-tests", "signing")
bundle = os.path.join(dist, name)
arches = {"x86": ("win32", 0x14C, "x86"), "x64": ("win64", 0x8664, "amd64")}
# The time the release is dated with, found as the release finds it.
release_time = int(subprocess.run(["bash", "-c", '. "$1/scripts/lib/source-date.sh" && source_date_epoch "$1" "$2"',
                                   "source-date", root, build], capture_output=True, text=True, check=True).stdout)

# The bundle's files, and where each comes from (None: made by the release; a pair: the source
# with the release's version filled in).
samples = os.path.join(root, "packaging", "samples")
expected = {
    "include/Vostrel.h": None,
    "include/Vostrel_i.c": None,
    "samples/cpp/show_open.exe.manifest": None,
    "docs/reference.md": (os.path.join(root, "docs", "reference.md"), "<version>"),
    "README.md": (os.path.join(root, "packaging", "README.md"), "<version>"),
    "CHANGELOG.md": os.path.join(root, "CHANGELOG.md"),
    "LICENSE": os.path.join(root, "LICENSE"),
    "THIRD-PARTY-NOTICES": os.path.join(root, "THIRD-PARTY-NOTICES"),
}
expected["wix/file-versions.sh"] = None
expected[name + ".cdx.json"] = None
for arch in arches:
    expected[arch + "/Vostrel.ocx"] = None
    expected[arch + "/Vostrel.manifest"] = None
    expected["wix/NormDialog-%s.wxs" % arch] = None
for picture in sorted(os.listdir(os.path.join(root, "docs"))):
    if picture.endswith(".png"):
        expected["docs/" + picture] = os.path.join(root, "docs", picture)
for folder, _, files in os.walk(samples):
    for file in files:
        path = os.path.join(folder, file)
        expected.setdefault("samples/" + os.path.relpath(path, samples).replace(os.sep, "/"), path)


@functools.lru_cache(maxsize=None)
def zip_entries(archive, top):
    with zipfile.ZipFile(archive) as zipped:
        check(all(entry.filename.startswith(top + "/") for entry in zipped.infolist()),
              os.path.basename(archive) + " holds entries outside " + top + "/")
        stamp = datetime.datetime.fromtimestamp(release_time, datetime.timezone.utc)
        check(all(entry.date_time[:5] == stamp.timetuple()[:5] for entry in zipped.infolist()),
              os.path.basename(archive) + ": an entry is not dated at the release's time")
        return {entry.filename[len(top) + 1:]: zipped.read(entry) for entry in zipped.infolist()
                if not entry.filename.endswith("/")}


listed = zip_entries(os.path.join(dist, name + ".zip"), name)
check(set(listed) == set(expected), "the zip's files: missing %s, extra %s"
      % (sorted(set(expected) - set(listed)), sorted(set(listed) - set(expected))))
for entry, source in expected.items():
    if entry in listed:
        check(listed[entry] == open(os.path.join(bundle, entry), "rb").read(), entry + " differs between zip and folder")
        if isinstance(source, tuple):
            wanted = open(source[0], "rb").read().replace(source[1].encode(), version.encode())
            check(listed[entry] == wanted, entry + " is not " + source[0] + " with the version filled in")
            check(b"<version>" not in listed[entry] and version.encode() not in open(source[0], "rb").read(),
                  entry + ": a version written out in the source, or a <version> left")
        elif source is not None:
            check(listed[entry] == open(source, "rb").read(), entry + " is not " + source)
symbols = zip_entries(os.path.join(dist, name + "-symbols.zip"), name + "-symbols")
check(set(symbols) == {"x86/Vostrel.ocx.debug", "x64/Vostrel.ocx.debug"}, "the symbols: " + str(sorted(symbols)))


def sections(data):
    """The PE file's machine, subsystem, time stamp and sections by name (long names resolved)."""
    offset = struct.unpack_from("<I", data, 0x3C)[0]
    check(data[offset:offset + 4] == b"PE\0\0", "no PE file")
    machine, count, stamp, symbol_table, symbol_count, optional_size = struct.unpack_from("<HHIIIH", data, offset + 4)
    subsystem = struct.unpack_from("<H", data, offset + 24 + 68)[0]
    strings = symbol_table + symbol_count * 18
    found = {}
    for index in range(count):
        header = offset + 24 + optional_size + index * 40
        raw_name = data[header:header + 8].rstrip(b"\0")
        if raw_name.startswith(b"/"):
            start = strings + int(raw_name[1:])
            raw_name = data[start:data.index(b"\0", start)]
        size, pointer = struct.unpack_from("<II", data, header + 16)
        found[raw_name.decode()] = data[pointer:pointer + size]
    return machine, subsystem, stamp, found


for arch, (flavour, machine_code, processor) in arches.items():
    shipped = open(os.path.join(bundle, arch, "Vostrel.ocx"), "rb").read()
    machine, subsystem, stamp, shipped_sections = sections(shipped)
    check(machine == machine_code, arch + "/Vostrel.ocx is not of its bitness")
    check(subsystem == 2, arch + "/Vostrel.ocx is not for the Windows GUI subsystem")
    check(stamp in (0, release_time), arch + "/Vostrel.ocx is dated at another time than the release's")
    check(not any(section.startswith(".debug") for section in shipped_sections), arch + "/Vostrel.ocx keeps debug sections")
    link = shipped_sections.get(".gnu_debuglink", b"")
    debug = symbols.get(arch + "/Vostrel.ocx.debug", b"")
    link_name = link[:link.index(b"\0")] if b"\0" in link else b""
    crc_at = (len(link_name) + 4) // 4 * 4  # the name, its NUL, padding to four bytes
    crc = struct.unpack_from("<I", link, crc_at)[0] if len(link) >= crc_at + 4 else None
    check(link_name == b"Vostrel.ocx.debug" and crc == zlib.crc32(debug) & 0xFFFFFFFF,
          arch + "/Vostrel.ocx is not linked to its debug information")
    check(".debug_info" in sections(debug)[3], arch + ": the symbols hold no debug information")
    built = open(os.path.join(build, flavour, "registration", "Vostrel.ocx"), "rb").read()
    check(".debug_info" in sections(built)[3], arch + ": the build for the tests lost its debug information")
    check(len(shipped) < len(built) / 4, arch + "/Vostrel.ocx is not stripped")

header = open(os.path.join(bundle, "include", "Vostrel.h")).read()
for declared in ("_NormDialog", "CLSID_NormDialog", "IID__NormDialog", "ShowOpen", "get_FileNameArray"):
    check(declared in header, "Vostrel.h does not declare " + declared)

def run(*command):
    return subprocess.run(command, capture_output=True, text=True)


def without_signature(data):
    """A signed file's bytes once osslsigncode has removed its signature; others as they are."""
    if data[:2] != b"MZ" and data[:8] != bytes.fromhex("d0cf11e0a1b11ae1"):
        return data
    with tempfile.TemporaryDirectory() as folder:
        signed, unsigned = os.path.join(folder, "signed"), os.path.join(folder, "unsigned")
        open(signed, "wb").write(data)
        result = run("osslsigncode", "remove-signature", "-in", signed, "-out", unsigned)
        if result.returncode != 0:
            return data  # not signed
        return open(unsigned, "rb").read()


def without_signed_hashes(data):
    """The bill of materials without what follows from the signatures: the signed files' hashes
    and the serial number named after the contents."""
    bill = json.loads(data)
    bill.pop("serialNumber", None)
    for component in bill.get("components", []):
        if component.get("bom-ref", "").endswith("/Vostrel.ocx"):
            component.pop("hashes", None)
    return json.dumps(bill, sort_keys=True).encode()


def zip_layout(archive):
    """A zip's entries in order, with their names, dates, attributes and contents without signatures."""
    with zipfile.ZipFile(archive) as zipped:
        return [(entry.filename, entry.date_time, entry.external_attr, entry.create_system, entry.compress_type,
                 without_signed_hashes(zipped.read(entry)) if entry.filename.endswith(".cdx.json")
                 else without_signature(zipped.read(entry))) for entry in zipped.infolist()]


def packaged_files(package):
    """The contents of every file the package installs."""
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run(["msiextract", "-C", folder, package], capture_output=True, check=True)
        return [open(os.path.join(place, file), "rb").read() for place, _, files in os.walk(folder) for file in files]


def package_layout(package):
    """A package's tables and streams, and the files it installs without their signatures. Left
    out: what follows from the signed files' bytes by design (their hashes, the package code
    named after the package's bytes, the cabinet) and the package's own signature."""
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run(["msidump", "-t", "-s", "-d", folder, package], capture_output=True, check=True)
        layout = {}
        for place, _, files in os.walk(folder):
            for file in files:
                path = os.path.relpath(os.path.join(place, file), folder).replace("\x05", "")
                if path not in ("MsiFileHash.idt", os.path.join("_Streams", "DigitalSignature"),
                                os.path.join("_Streams", "normdialog.cab"), os.path.join("_Streams", "SummaryInformation")):
                    layout[path] = open(os.path.join(place, file), "rb").read()
        layout["_SummaryInformation.idt"] = re.sub(rb"(?m)^9\t\{[^}]*\}", b"", layout.get("_SummaryInformation.idt", b""))
    layout["installed files"] = sorted(without_signature(data) for data in packaged_files(package))
    return layout


# No build folder named in any file, in either text form.
folders = {build, root, os.path.dirname(build)} - {"/"}
archives = (name + ".zip", name + "-symbols.zip", name + "-x86.msi", name + "-x64.msi")
for archive in archives:
    data = open(os.path.join(dist, archive), "rb").read()
    contents = [data] + (list(zip_entries(os.path.join(dist, archive), archive[:-4]).values())
                         if archive.endswith(".zip") else [])
    for folder in folders:
        for form in (folder.encode(), folder.encode("utf-16-le"), ("Z:" + folder.replace("/", "\\")).encode()):
            check(not any(form in item for item in contents), archive + " names the folder " + folder)
    made_again = os.path.join(again, archive)
    if archive.endswith(".zip"):
        same = zip_layout(os.path.join(dist, archive)) == zip_layout(made_again)
    else:
        same = package_layout(os.path.join(dist, archive)) == package_layout(made_again)
    check(same, archive + " came out different when made again, signatures aside")
# The unsigned release, made twice, is the same bit for bit, its checksums too.
older_name = "NormDialog-" + older_version
for archive in [archive.replace(name, older_name) for archive in archives] + ["SHA256SUMS"]:
    check(open(os.path.join(older_release, archive), "rb").read() == open(os.path.join(older_again, archive), "rb").read(),
          "the unsigned " + archive + " came out different when made again")


def release_files(folder, release_name):
    """Every file a release made in its folder: the bundle's, the archives and the checksums."""
    made = [os.path.relpath(os.path.join(place, file), folder) for place, _, files in
            os.walk(os.path.join(folder, release_name)) for file in files]
    return set(made) | {release_name + suffix for suffix in (".zip", "-symbols.zip", "-x86.msi", "-x64.msi")}


for folder, release_name in ((dist, name), (older_release, older_name)):
    sums = {}
    for line in open(os.path.join(folder, "SHA256SUMS")).read().splitlines():
        digest, listed_name = line.split("  ", 1)
        sums[listed_name] = digest
    check(set(sums) == release_files(folder, release_name),
          release_name + ": SHA256SUMS lists " + str(sorted(set(sums) ^ release_files(folder, release_name))) + " wrongly")
    check(all(hashlib.sha256(open(os.path.join(folder, listed_name), "rb").read()).hexdigest() == digest
              for listed_name, digest in sums.items() if os.path.isfile(os.path.join(folder, listed_name))),
          release_name + ": a checksum in SHA256SUMS is wrong")


def verify(path):
    """osslsigncode's verdict on a file's signature and on its time stamp, against the fixture's
    certificate and time-stamp authority."""
    return run("osslsigncode", "verify", "-CAfile", os.path.join(signing, "certificate.pem"), "-TSA-CAfile",
               os.path.join(signing, "authority", "ca.pem"), "-in", path)


def verified(path):
    result = verify(path)
    return result.returncode == 0 and "Signature verification: ok" in result.stdout


def time_stamped(path):
    """Signed and time-stamped by the fixture's authority, the signature checked at the stamp's time."""
    result = verify(path)
    report = result.stdout
    stamp = re.search(r"Timestamp time: (.*)", report)
    checked_at = re.search(r"Signature verification time: (.*)", report)
    return (result.returncode == 0 and "Signature verification: ok" in report and
            "Timestamp Server Signature verification: ok" in report and
            "Subject: /CN=NormDialog test time-stamp authority" in report and stamp is not None and
            checked_at is not None and stamp.group(1).strip() == checked_at.group(1).strip())


def table(package, name):
    """The rows of one table of a package, as lists of texts (without the three header lines)."""
    # msiinfo writes a table's binary streams (the Icon table's icon) beside the export, into
    # the working folder: a folder of its own keeps them out of the checkout.
    with tempfile.TemporaryDirectory() as scratch:
        result = subprocess.run(["msiinfo", "export", os.path.abspath(package), name], capture_output=True,
                                text=True, cwd=scratch)
    return [line.split("\t") for line in result.stdout.splitlines()[3:]] if result.returncode == 0 else []


def summary(package):
    result = subprocess.run(["msiinfo", "suminfo", package], capture_output=True, text=True, check=True)
    return dict(line.split(": ", 1) for line in result.stdout.splitlines() if ": " in line)


def package_facts(package):
    properties = {row[0]: row[1] for row in table(package, "Property")}
    components = {row[0]: row for row in table(package, "Component")}
    registry = {}
    for row in table(package, "Registry"):
        registry.setdefault(row[5], set()).add(tuple(row[:5]))
    return properties, components, registry


PROGRAM_FILES = {"32": "ProgramFilesFolder", "64": "ProgramFiles64Folder"}
ATTRIBUTE_64BIT, ATTRIBUTE_REGISTRY_KEY_PATH = 256, 4
packages = {}
for arch, template in (("x86", "Intel;1033"), ("x64", "x64;1033")):
    package = os.path.join(dist, "%s-%s.msi" % (name, arch))
    info = summary(package)
    check(info.get("Template") == template, arch + ": platform is not " + template)
    check(int(info.get("Version", "0").split()[0]) >= 200, arch + ": the installer version is below 200")
    check(time_stamped(package), arch + ": the package's signature or its time stamp does not verify")
    present = set(run("msiinfo", "tables", package).stdout.split())
    for absent in ("SelfReg", "CustomAction", "Class", "ProgId", "TypeLib"):
        check(absent not in present or not table(package, absent), arch + ": the package has rows in " + absent)
    properties, components, registry = package_facts(package)
    check(properties.get("ProductVersion") == version, arch + ": ProductVersion is not " + version)
    check(properties.get("ALLUSERS") == "1", arch + ": not a per-machine package")
    check(properties.get("ProductCode") != info.get("Revision number (UUID)"), arch + ": package code is product code")
    directories = {row[0]: row for row in table(package, "Directory")}
    files = {row[0]: row for row in table(package, "File")}
    own_bits = {"x86": {"32"}, "x64": {"32", "64"}}[arch]
    # Each file with the licence and the notices beside it.
    check(set(files) == {prefix + bits for bits in own_bits for prefix in ("VostrelOcx", "License", "ThirdPartyNotices")},
          arch + ": the package's files: " + str(sorted(files)))
    check(all(files["License" + bits][2] == "LICENSE" and files["ThirdPartyNotices" + bits][2] == "THIRD-PARTY-NOTICES" and
              files["License" + bits][1] == files["ThirdPartyNotices" + bits][1] != files["VostrelOcx" + bits][1]
              for bits in own_bits if "License" + bits in files and "ThirdPartyNotices" + bits in files),
          arch + ": the notices are not in a component of their own")
    shipped = sorted([open(os.path.join(bundle, "x64" if bits == "64" else "x86", "Vostrel.ocx"), "rb").read()
                      for bits in own_bits] +
                     [open(os.path.join(bundle, notice), "rb").read() for notice in ("LICENSE", "THIRD-PARTY-NOTICES")
                      for bits in own_bits])
    check(sorted(packaged_files(package)) == shipped, arch + ": the packaged files are not the bundle's")
    ids = [row[1] for row in components.values()]
    check(len(ids) == len(set(ids)), arch + ": a component identifier is used twice")
    featured = {row[1] for row in table(package, "FeatureComponents")}
    check(featured == set(components), arch + ": components outside a feature: " + str(set(components) - featured))
    for component, (_, guid, directory, attributes, _, key_path) in components.items():
        attributes = int(attributes)
        bits = "64" if attributes & ATTRIBUTE_64BIT else "32"
        check(re.fullmatch(r"\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\}", guid), component + ": identifier " + guid)
        check(bits in own_bits, arch + ": " + component + " is a 64-bit component in a 32-bit package")
        check(component.endswith(bits), arch + ": " + component + " is not of the bitness its name says")
        check(directories.get(directory, [None, None])[1] == PROGRAM_FILES[bits],
              arch + ": " + component + " is not in Program Files of its bitness")
        if attributes & ATTRIBUTE_REGISTRY_KEY_PATH:
            owned = {row[0] for row in registry.get(component, set())}
        else:
            owned = {key for key, row in files.items() if row[1] == component}
        check(key_path in owned, arch + ": " + component + "'s key path " + key_path + " is not its own")
        check(all(row[1] == "2" and "Wow6432Node" not in row[2] for row in registry.get(component, set())),
              arch + ": " + component + " writes outside HKLM or names another view's key")
    searches = {row[0]: row for row in table(package, "RegLocator")}
    check({row[0] for row in table(package, "AppSearch")} == {"INSTALLFOLDER"} | ({"INSTALLFOLDER32"} if arch == "x64" else set()),
          arch + ": the folders remembered")
    check(all(int(row[4]) & 16 == (16 if key == "INSTALLFOLDER_Remembered" and arch == "x64" else 0)
              for key, row in searches.items()), arch + ": a remembered folder is read from the wrong view")
    packages[arch] = (properties, components, registry, directories)

(p86, c86, r86, d86), (p64, c64, r64, d64) = packages["x86"], packages["x64"]
check(p86["UpgradeCode"] != p64["UpgradeCode"], "the packages share an upgrade code, so one would replace the other")
check(p86["ProductCode"] != p64["ProductCode"], "the packages share a product code")
check(set(c86) == {c for c in c64 if c.endswith("32")}, "the x64 package's 32-bit components are not the x86 package's")
owners = {}
for components in (c86, c64):
    for component, row in components.items():
        owners.setdefault(row[1], set()).add(component)
check(all(len(names) == 1 for names in owners.values()), "an identifier names different components: " + str(owners))
for component in c86:
    # The same component in both: identifier, attributes, key path and rows alike, in folders of
    # the same place (the folder's key in the package may differ).
    same_folder = d86[c86[component][2]][1:] == d64[c64[component][2]][1:]
    check(c86[component][1] == c64[component][1] and c86[component][3:] == c64[component][3:] and same_folder and
          r86.get(component) == r64.get(component), component + " differs between the packages")
for arch, (properties, components, _, _) in packages.items():
    older = os.path.join(build, "packaging-tests", "older", "NormDialog-%s-%s.msi" % (older_version, arch))
    older_properties, older_components, _ = package_facts(older)[:3]
    check(older_properties.get("ProductVersion") == older_version, arch + ": the older package's version")
    check(older_properties["UpgradeCode"] == properties["UpgradeCode"], arch + ": the older package's family")
    check(older_properties["ProductCode"] != properties["ProductCode"], arch + ": the older version is the same product")
    check({key: row[1] for key, row in older_components.items()} == {key: row[1] for key, row in components.items()},
          arch + ": component identifiers changed between versions")
    check(not verified(older), arch + ": the unsigned release has a signature")

# What the programs list and Windows Installer's file rules read: no "Change" for one feature
# without dialogs, the icon and contact, and each file's version from its own record.
def file_version(data):
    at = data.index(struct.pack("<I", 0xFEEF04BD))
    high, low = struct.unpack_from("<II", data, at + 8)
    return "%d.%d.%d.%d" % (high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF)


for arch, (properties, components, registry, _) in packages.items():
    package = os.path.join(dist, "%s-%s.msi" % (name, arch))
    check(properties.get("ARPNOMODIFY") == "1" and properties.get("ARPCONTACT"), arch + ": ARPNOMODIFY, ARPCONTACT")
    check(properties.get("ARPPRODUCTICON") in {row[0] for row in table(package, "Icon")}, arch + ": ARPPRODUCTICON")
    versioned = set()
    for row in table(package, "File"):
        if not row[0].startswith("VostrelOcx"):
            check(row[4] == "", arch + ": " + row[0] + " has a version")
            continue
        versioned.add(row[0])
        shipped = open(os.path.join(bundle, "x64" if row[0].endswith("64") else "x86", "Vostrel.ocx"), "rb").read()
        check(row[4] == file_version(shipped) and row[5] == "1033", arch + ": File.Version of " + row[0] + ": " + row[4])
    hashed = {row[0] for row in table(package, "MsiFileHash")}
    check(hashed and not hashed & versioned, arch + ": the hashes: " + str(sorted(hashed)))
    # Each Vostrel.ocx goes with its component, whatever version the last product to go brought.
    owner = {row[0]: row[1] for row in table(package, "File")}
    removals = {(row[1], row[2], row[4]) for row in table(package, "RemoveFile")}
    check(removals == {(owner[file], "Vostrel.ocx", "2") for file in versioned},
          arch + ": the files removed with their components: " + str(sorted(removals)))
    # The fragment: the package's components, identifiers and registry rows alike.
    wix = {"wix": "http://schemas.microsoft.com/wix/2006/wi"}
    fragment = ElementTree.parse(os.path.join(bundle, "wix", "NormDialog-%s.wxs" % arch)).getroot()
    fragment_components = {c.get("Id"): c for c in fragment.iter("{%s}Component" % wix["wix"])}
    check({key: c.get("Guid") for key, c in fragment_components.items()} == {key: row[1] for key, row in components.items()},
          arch + ": the fragment's components are not the package's")
    for key, component in fragment_components.items():
        rows = {(value.get("Key"), value.get("Name", ""), value.get("Value")) for value in component.iter("{%s}RegistryValue" % wix["wix"])}
        packaged = {(row[2], "*" if row[3] == "*" else row[3], row[4]) for row in registry.get(key, set())}
        check(len(rows) == len(packaged) and {row[0] for row in rows} == {row[0] for row in packaged},
              arch + ": the fragment's " + key + " writes other keys than the package's")
    for source in fragment.iter("{%s}File" % wix["wix"]):
        check(os.path.isfile(os.path.join(bundle, source.get("Source"))), arch + ": the fragment names " + source.get("Source"))

# Signed and time-stamped component files (the zip and the packages hold the bundle's, above).
for arch in arches:
    check(time_stamped(os.path.join(bundle, arch, "Vostrel.ocx")),
          arch + "/Vostrel.ocx: the signature or its time stamp does not verify")
check("time stamps from http://127.0.0.1:" in open(os.path.join(build, "packaging-tests", "release.log")).read(),
      "the release does not say where its time stamps come from")
check("nothing is signed" in open(os.path.join(build, "packaging-tests", "older.log")).read(),
      "the unsigned release does not say that nothing is signed")

# The assembly manifests: the class as the x64 package registers it.
namespace = {"asm": "urn:schemas-microsoft-com:asm.v1"}
class_keys = {row[2] for rows in r64.values() for row in rows if re.fullmatch(r"Software\\Classes\\CLSID\\\{[^}]*\}", row[2])}
progid_class = {row[4] for rows in r64.values() for row in rows if row[2] == "Software\\Classes\\Vostrel.NormDialog\\CLSID"}
for arch, (_, _, processor) in arches.items():
    manifest = ElementTree.parse(os.path.join(bundle, arch, "Vostrel.manifest")).getroot()
    identity = manifest.find("asm:assemblyIdentity", namespace)
    check(identity is not None and identity.attrib == {"type": "win32", "name": "Vostrel", "version": version + ".0",
                                                       "processorArchitecture": processor},
          arch + "/Vostrel.manifest: identity " + str(identity is not None and identity.attrib))
    com_class = manifest.find("asm:file[@name='Vostrel.ocx']/asm:comClass", namespace)
    typelib = manifest.find("asm:file[@name='Vostrel.ocx']/asm:typelib", namespace)
    check(com_class is not None and {"Software\\Classes\\CLSID\\" + com_class.get("clsid")} == class_keys and
          {com_class.get("clsid")} == progid_class and com_class.get("progid") == "Vostrel.NormDialog" and
          com_class.get("threadingModel") == "Apartment", arch + "/Vostrel.manifest: the class")
    check(typelib is not None and com_class is not None and typelib.get("tlbid") == com_class.get("tlbid"),
          arch + "/Vostrel.manifest: the type library")
# The sample's application manifest and the README depend on the bundle's own assembly, in this
# release and in one made at another version.
for release_bundle, release_version in ((bundle, version), (os.path.join(older_release, older_name), older_version)):
    application = ElementTree.parse(os.path.join(release_bundle, "samples", "cpp", "show_open.exe.manifest")).getroot()
    dependency = application.find("asm:dependency/asm:dependentAssembly/asm:assemblyIdentity", namespace)
    check(dependency is not None and dependency.get("name") == "Vostrel" and
          dependency.get("version") == release_version + ".0",
          release_version + ": the sample's application manifest does not depend on Vostrel " + release_version + ".0")
    readme = open(os.path.join(release_bundle, "README.md")).read()
    check('name="Vostrel" version="%s.0"' % release_version in readme and
          "msiexec /i NormDialog-%s-x64.msi" % release_version in readme,
          release_version + ": the README's examples do not name the release's version")

# The changelog dates every version, this one included; changes made since the last release gather
# under "Unreleased", above every version.
headings = re.findall(r"^## (.*)$", open(os.path.join(root, "CHANGELOG.md")).read(), re.MULTILINE)
versions = headings[1:] if headings[:1] == ["Unreleased"] else headings
check(versions and all(re.fullmatch(r"\d+\.\d+\.\d+ - \d{4}-\d{2}-\d{2}", heading) for heading in versions),
      "CHANGELOG.md: a version without its release date: " + str(headings))
check(any(heading.startswith(version + " - ") for heading in headings), "CHANGELOG.md has no entry for " + version)

# The bill of materials: every part the link maps show linked into each file, with the linked
# file's hash and a licence, named in THIRD-PARTY-NOTICES; the component files with the bundle's
# hashes; listed in SHA256SUMS (the validator of its format is another test).
bill = json.load(open(os.path.join(bundle, name + ".cdx.json")))
check(bill.get("bomFormat") == "CycloneDX" and bill.get("specVersion") == "1.5", "the bill of materials' format")
check(bill.get("metadata", {}).get("component", {}).get("version") == version, "the bill of materials' version")
bill_components = {component["bom-ref"]: component for component in bill.get("components", [])}
notices_text = open(os.path.join(root, "THIRD-PARTY-NOTICES")).read()
for arch, (flavour, _, _) in arches.items():
    shipped = open(os.path.join(bundle, arch, "Vostrel.ocx"), "rb").read()
    own = bill_components.get(arch + "/Vostrel.ocx", {})
    check({"alg": "SHA-256", "content": hashlib.sha256(shipped).hexdigest()} in own.get("hashes", []),
          arch + ": the bill of materials has not the shipped file's hash")
    link_map = open(os.path.join(build, flavour, "registration", "Vostrel.map")).read()
    linked = set(re.findall(r"^LOAD (/usr/\S+\.o)$", link_map, re.MULTILINE))
    included = link_map.split("Archive member included", 1)[-1].split("\nDiscarded input sections", 1)[0]
    linked |= {library for library, member in re.findall(r"^(/\S+?\.a)\((\S+?)\)", included, re.MULTILINE)
               if not re.fullmatch(r"(lib\w+?(s\d+|h|t)|libmsvcrt_def[sht]\d*)\.o", member)}
    dependencies = {entry["ref"]: set(entry.get("dependsOn", [])) for entry in bill.get("dependencies", [])}
    listed_parts = {ref for ref in bill_components if ref.startswith(arch + "/") and ref != arch + "/Vostrel.ocx"}
    check(dependencies.get(arch + "/Vostrel.ocx") == listed_parts, arch + ": the parts the file depends on")
    check({arch + "/" + os.path.basename(path) for path in linked} == listed_parts,
          arch + ": the bill of materials' parts are not the link map's: " + str(sorted(listed_parts)))
    for path in linked:
        part = bill_components.get(arch + "/" + os.path.basename(path), {})
        check({"alg": "SHA-256", "content": hashlib.sha256(open(path, "rb").read()).hexdigest()} in part.get("hashes", [])
              and part.get("licenses") and part.get("purl", "").startswith("pkg:deb/debian/"),
              arch + ": the bill of materials' " + os.path.basename(path))
        check(os.path.basename(path) in notices_text, arch + ": THIRD-PARTY-NOTICES does not name " + path)
check(re.search(r"^[0-9a-f]{64}  %s/%s\.cdx\.json$" % (name, name), open(os.path.join(dist, "SHA256SUMS")).read(),
                re.MULTILINE), "SHA256SUMS does not list the bill of materials")

# Hardening. The built files (the shipped ones stripped of their symbols) carry libssp's stack
# protector, called from the code, and a checked function of _FORTIFY_SOURCE; the shipped files
# are relocatable and non-executable-data (64-bit: high-entropy) and import only system DLLs, so
# they also work without registration beside any program.
SYSTEM_DLLS = {"advapi32.dll", "comctl32.dll", "comdlg32.dll", "gdi32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll",
               "oleacc.dll", "oleaut32.dll", "shell32.dll", "shlwapi.dll", "user32.dll", "uxtheme.dll", "version.dll"}
DYNAMIC_BASE, NX_COMPAT, HIGH_ENTROPY_VA = 0x40, 0x100, 0x20
for arch, (flavour, _, _) in arches.items():
    target = {"x86": "i686-w64-mingw32", "x64": "x86_64-w64-mingw32"}[arch]
    built = os.path.join(build, flavour, "registration", "Vostrel.ocx")
    symbols_defined = set(re.findall(r"^\S+ [TtBbDd] (\S+)$", run(target + "-nm", built).stdout, re.MULTILINE))
    prefix = "_" if arch == "x86" else ""
    check({prefix + "__stack_chk_fail", prefix + "__stack_chk_guard"} <= symbols_defined,
          arch + ": the stack protector is not linked in")
    check(any(re.fullmatch(re.escape(prefix) + r"__(mem|str|wmem|wcs|s?n?printf|v\w+)\w*_chk", symbol)
              for symbol in symbols_defined), arch + ": no checked function of _FORTIFY_SOURCE is linked in")
    calls = run(target + "-objdump", "-d", built).stdout.count("<" + prefix + "__stack_chk_fail>")
    check(calls > 20, arch + ": the code calls the stack protector's failure %d times" % calls)
    shipped_file = os.path.join(bundle, arch, "Vostrel.ocx")
    headers = run(target + "-objdump", "-p", shipped_file).stdout
    flags = int(re.search(r"DllCharacteristics\s+([0-9a-fA-F]+)", headers).group(1), 16)
    wanted = DYNAMIC_BASE | NX_COMPAT | (HIGH_ENTROPY_VA if arch == "x64" else 0)
    check(flags & wanted == wanted, arch + "/Vostrel.ocx: DllCharacteristics %#x" % flags)
    imported = {dll.lower() for dll in re.findall(r"DLL Name: (\S+)", headers)}
    check(imported and imported <= SYSTEM_DLLS, arch + "/Vostrel.ocx imports " + str(sorted(imported - SYSTEM_DLLS)))

    # Every archive or object of the toolchain that gave the file code (not an import stub of a
    # system DLL) is named in THIRD-PARTY-NOTICES.
    link_map = open(os.path.join(build, flavour, "registration", "Vostrel.map")).read()
    included = link_map.split("Archive member included", 1)[-1].split("\nDiscarded input sections", 1)[0]
    parts = set()
    for library, member in re.findall(r"^(/\S+?\.a)\((\S+?)\)", included, re.MULTILINE):
        if not re.fullmatch(r"(lib\w+?(s\d+|h|t)|libmsvcrt_def[sht]\d*)\.o", member):
            parts.add(os.path.basename(library))
    loaded = re.findall(r"^LOAD (/usr/\S+\.o)$", link_map, re.MULTILINE)
    parts |= {os.path.basename(path) for path in loaded}
    notices = open(os.path.join(root, "THIRD-PARTY-NOTICES")).read()
    check(len(parts) > 5 and "libpthread.a" in parts, arch + ": the link map names too few parts: " + str(sorted(parts)))
    check(all(part in notices for part in parts),
          arch + ": THIRD-PARTY-NOTICES does not name " + str(sorted(part for part in parts if part not in notices)))

for failure in failures:
    print("FAILED:", failure)
print("%d failure(s)" % len(failures))
sys.exit(1 if failures else 0)
