#!/usr/bin/env python3
"""Makes the huge folders of the listing benchmark from the Linux side.

    make-bench-folders.py TARGET SIZE...

For each SIZE (a file count) makes TARGET/files-SIZE holding SIZE empty files and a fixed number
of empty sub-folders, with names of mixed case and length. Inside Wine every new file costs a
scan of the whole folder, so 100,000 files would take minutes there; here they take seconds.
A folder whose stamp and entry count match is kept; any other is made again.
"""

import os
import random
import shutil
import sys

SUB_FOLDERS = 200
# Bump when the names change, so that old folders are made again.
LAYOUT_VERSION = 1

SYLLABLES = [
    "ab", "bel", "cor", "da", "ex", "fin", "gra", "hol", "in", "jun", "ka", "lum", "mer", "no",
    "or", "pa", "quin", "ros", "sta", "tur", "ul", "ver", "wo", "xan", "yel", "zed", "re", "port",
    "data", "note", "draft", "final", "copy", "scan", "img", "backup", "log", "mix", "old", "new",
]
# A few letters outside ASCII, so the names are not all one byte per character on the Unix side.
ACCENTED = ["é", "ü", "ß", "ø", "ñ", "ä"]
SEPARATORS = ["", "", "", " ", "_", "-", ".", " - "]
EXTENSIONS = ["txt", "doc", "jpg", "png", "dat", "pdf", "mp3", "log", "xlsx", "cpp", "h", "zip", ""]
# Characters a Windows name cannot hold never appear; names never end in a space or a dot.


def styled(word, rng):
    style = rng.random()
    if style < 0.30:
        return word.lower()
    if style < 0.50:
        return word.upper()
    if style < 0.75:
        return word.capitalize()
    return "".join(c.upper() if rng.random() < 0.5 else c for c in word)


def base_name(rng):
    parts = []
    for _ in range(rng.choice([1, 1, 2, 2, 3, 4, 6, 9])):
        word = rng.choice(SYLLABLES)
        if rng.random() < 0.03:
            word += rng.choice(ACCENTED)
        parts.append(styled(word, rng))
        parts.append(rng.choice(SEPARATORS))
    if rng.random() < 0.5:
        parts.append(str(rng.randrange(10 ** rng.randrange(1, 7))))
    return "".join(parts).strip(" .-") or "x"


def unique_names(count, with_extension, rng, taken):
    """count new names, unique regardless of letter case (Windows sees one name per spelling)."""
    names = []
    while len(names) < count:
        name = base_name(rng)
        if with_extension:
            extension = rng.choice(EXTENSIONS)
            if extension:
                name += "." + styled(extension, rng)
        key = name.lower()
        if key in taken:
            continue
        taken.add(key)
        names.append(name)
    return names


def stamp_text(size):
    return f"layout {LAYOUT_VERSION}, {size} files, {SUB_FOLDERS} folders\n"


def is_complete(folder, stamp, size):
    try:
        with open(stamp, encoding="utf-8") as file:
            if file.read() != stamp_text(size):
                return False
        with os.scandir(folder) as entries:
            return sum(1 for _ in entries) == size + SUB_FOLDERS
    except OSError:
        return False


def make_folder(folder, stamp, size):
    if os.path.exists(stamp):
        os.remove(stamp)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    rng = random.Random(f"bench folder {size}")
    taken = set()
    for name in unique_names(SUB_FOLDERS, False, rng, taken):
        os.mkdir(os.path.join(folder, name))
    for name in unique_names(size, True, rng, taken):
        os.close(os.open(os.path.join(folder, name), os.O_CREAT | os.O_EXCL | os.O_WRONLY, 0o644))
    with open(stamp, "w", encoding="utf-8") as file:
        file.write(stamp_text(size))


def main(argv):
    if len(argv) < 3 or not all(arg.isdigit() and int(arg) > 0 for arg in argv[2:]):
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    target = argv[1]
    os.makedirs(target, exist_ok=True)
    for size in map(int, argv[2:]):
        folder = os.path.join(target, f"files-{size}")
        stamp = os.path.join(target, f"files-{size}.stamp")
        if is_complete(folder, stamp, size):
            print(f"{folder}: kept ({size} files, {SUB_FOLDERS} folders)")
            continue
        print(f"{folder}: making {size} files and {SUB_FOLDERS} folders ...", flush=True)
        make_folder(folder, stamp, size)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
