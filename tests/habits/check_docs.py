#!/usr/bin/env python3
"""check_docs.py ROOT: fails when the project's pages (README.md, CONTRIBUTING.md, docs/*.md,
packaging/README.md) link to a file or heading that is not there, name a file of the tree in
backticks that is not there, or hold a paragraph, a sentence or a table row that stands on another
page too. A text kept in one place is mended in one place; the front page stays a front page.

packaging/README.md is the release bundle's README: its links are read from the bundle's root,
which holds the documents at the paths the tree's root does. The reference and the users' README
name the bundle's folders (x86/, samples/...) throughout, so their backticked paths are not
checked, nor any page's path in one of the bundle's own folders."""
import collections
import os
import re
import sys

# The release bundle's own folders: a backticked path in them names the bundle's file, not the tree's.
BUNDLE_FOLDERS = ("x86/", "x64/", "include/", "samples/", "wix/")
PATH_ENDINGS = re.compile(r"(\.(cpp|h|sh|py|md|vbs|js|cmake|txt|png|bmp|rc|idl|manifest|wxs|cmd|yml)|/)$")
# Shorter texts are too common to mean anything when they stand twice (a table's header, "Windows.").
SHORTEST_PARAGRAPH = 40
SHORTEST_SENTENCE = 60


def pages(root):
    found = ["README.md", "CONTRIBUTING.md"]
    found += sorted("docs/" + name for name in os.listdir(os.path.join(root, "docs")) if name.endswith(".md"))
    found.append("packaging/README.md")
    return [page for page in found if os.path.exists(os.path.join(root, page))]


def without_code_blocks(text):
    return re.sub(r"```.*?```", "", text, flags=re.S)


def heading_anchors(text):
    """The anchors GitHub gives a page's headings."""
    anchors = set()
    for line in without_code_blocks(text).splitlines():
        heading = re.match(r"#+ (.*)", line)
        if heading:
            anchors.add(re.sub(r"[^\w\- ]", "", heading.group(1).strip().lower()).replace(" ", "-"))
    return anchors


def link_failures(root, page, text):
    base = root if page == "packaging/README.md" else os.path.join(root, os.path.dirname(page))
    for target in re.findall(r"\]\(([^)\s]+)\)", without_code_blocks(text)):
        if re.match(r"[a-z]+:", target):
            continue
        path, _, anchor = target.partition("#")
        full = os.path.normpath(os.path.join(base, path)) if path else os.path.join(root, page)
        if not os.path.exists(full):
            yield f"{page}: the link {target} leads to nothing"
        elif anchor and full.endswith(".md") and anchor not in heading_anchors(open(full, encoding="utf-8").read()):
            yield f"{page}: the link {target} names no heading of {os.path.relpath(full, root)}"


def path_failures(root, page, text):
    if page in ("packaging/README.md", "docs/reference.md"):
        return
    for token in re.findall(r"`([^`\s]+)`", text):
        token = token.rstrip(",.:;")
        if any(mark in token for mark in "<*{$") or "/" not in token or not re.match(r"[\w.]", token):
            continue
        if not PATH_ENDINGS.search(token) or token.startswith(("build/",) + BUNDLE_FOLDERS):
            continue
        if not os.path.exists(os.path.join(root, token)):
            yield f"{page}: `{token}` is no file or folder of the tree"


def texts_of(text):
    """The page's paragraphs, its longer sentences and its table rows, white space folded."""
    for paragraph in re.split(r"\n\s*\n", without_code_blocks(text)):
        folded = " ".join(paragraph.split())
        if folded.startswith("|"):
            for row in paragraph.splitlines():
                row = " ".join(row.split())
                if len(row) >= SHORTEST_SENTENCE and not row.startswith("|---"):
                    yield "table row", row
            continue
        if len(folded) < SHORTEST_PARAGRAPH:
            continue
        yield "paragraph", folded
        for sentence in re.split(r"(?<=[.;:])\s+", folded):
            if len(sentence) >= SHORTEST_SENTENCE and sentence != folded:
                yield "sentence", sentence


def main():
    root = sys.argv[1]
    failures = []
    places = collections.defaultdict(list)
    for page in pages(root):
        text = open(os.path.join(root, page), encoding="utf-8").read()
        failures += link_failures(root, page, text)
        failures += path_failures(root, page, text)
        for kind, part in texts_of(text):
            places[(kind, part)].append(page)
    twice = {(kind, part): where for (kind, part), where in places.items() if len(where) > 1}
    paragraphs = [part for kind, part in twice if kind == "paragraph"]
    for (kind, part), where in twice.items():
        # A sentence of a paragraph that stands twice is said once, with its paragraph.
        if kind != "sentence" or not any(part in paragraph for paragraph in paragraphs):
            failures.append(f"a {kind} stands in {', '.join(where)}: {part[:120]}")
    for failure in failures:
        print(failure)
    print(f"check_docs: {len(pages(root))} pages, {len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
