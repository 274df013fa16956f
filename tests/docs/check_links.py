#!/usr/bin/python3
"""Checks that every relative link of the project's Markdown pages resolves.

Usage: check_links.py ROOT        checks ROOT/README.md, ROOT/ARCHITECTURE.md and ROOT/docs/*.md
       check_links.py --self-test checks the checker on headings and a small tree of its own

A link's file must exist (relative to the page that holds it) and its #anchor, if any, must be
one that GitHub gives a heading of the target page. Links to other sites are not fetched.
"""

import os
import re
import sys
import tempfile
import unicodedata

FENCE = re.compile(r"^\s*(```|~~~)")
HEADING = re.compile(r"^ {0,3}(#{1,6})\s+(.*?)\s*#*\s*$")
INLINE_CODE = re.compile(r"(`+)(.+?)\1")
# [text](target) and ![alt](target); the text may hold one level of brackets (an image in a link).
LINK = re.compile(r"!?\[(?:[^\[\]]|\[[^\]]*\])*\]\(\s*<?([^)\s>]*)>?(?:\s+\"[^\"]*\")?\s*\)")
REFERENCE = re.compile(r"^ {0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s+.*)?$")
HTML_ID = re.compile(r"<[^>]+\b(?:id|name)=\"([^\"]+)\"")
SCHEME = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.-]*:")


def lines_outside_fences(text):
    """(line number, line) for every line that is not inside a fenced code block."""
    fence = None
    for number, line in enumerate(text.splitlines(), 1):
        match = FENCE.match(line)
        if match:
            if fence is None:
                fence = match.group(1)
            elif match.group(1) == fence:
                fence = None
            continue
        if fence is None:
            yield number, line


def heading_text(markdown):
    """The text GitHub renders for a heading's Markdown: code, links and emphasis unwrapped."""
    text = INLINE_CODE.sub(lambda m: m.group(2), markdown)
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", text)
    text = re.sub(r"<[^>]+>", "", text)
    return text


def slug(markdown):
    """GitHub's anchor for a heading: lower case, punctuation dropped, blanks to hyphens."""
    kept = []
    for char in heading_text(markdown).lower():
        category = unicodedata.category(char)
        if char in " -_" or category[0] in "LN" or category == "Mn":
            kept.append("-" if char == " " else char)
    return "".join(kept)


def anchors(text):
    """Every anchor of a page: its headings' (numbered from -1 on repeats) and HTML ids."""
    found = set()
    seen = {}
    for _, line in lines_outside_fences(text):
        match = HEADING.match(line)
        if match:
            base = slug(match.group(2))
            count = seen.get(base, 0)
            seen[base] = count + 1
            found.add(base if count == 0 else f"{base}-{count}")
        found.update(HTML_ID.findall(line))
    return found


def targets(text):
    """(line number, target) of every link outside code."""
    for number, line in lines_outside_fences(text):
        reference = REFERENCE.match(line)
        if reference:
            yield number, reference.group(1)
            continue
        for match in LINK.finditer(INLINE_CODE.sub("", line)):
            yield number, match.group(1)


def check_page(path, anchor_cache):
    """The broken links of one page, as 'page:line: message' texts."""
    with open(path, encoding="utf-8") as page:
        text = page.read()
    problems = []
    for number, target in targets(text):
        if not target or SCHEME.match(target):
            continue
        file_part, _, anchor = target.partition("#")
        linked = os.path.normpath(os.path.join(os.path.dirname(path), file_part)) if file_part else path
        where = f"{path}:{number}"
        if not os.path.exists(linked):
            problems.append(f"{where}: {target}: no such file")
            continue
        if not anchor:
            continue
        if not linked.endswith(".md") or os.path.isdir(linked):
            problems.append(f"{where}: {target}: an anchor into a file that is not a Markdown page")
            continue
        if linked not in anchor_cache:
            with open(linked, encoding="utf-8") as page:
                anchor_cache[linked] = anchors(page.read())
        if anchor not in anchor_cache[linked]:
            problems.append(f"{where}: {target}: no heading gives the anchor #{anchor}")
    return problems


def pages(root):
    found = [os.path.join(root, name) for name in ("README.md", "ARCHITECTURE.md")]
    docs = os.path.join(root, "docs")
    found += sorted(os.path.join(docs, name) for name in os.listdir(docs) if name.endswith(".md"))
    return [page for page in found if os.path.isfile(page)]


def check_tree(root):
    cache = {}
    problems = []
    for page in pages(root):
        problems += check_page(page, cache)
    return problems


def self_test():
    """The anchors of headings as GitHub writes them, and a tree with one fault of each kind."""
    failures = []
    slugs = [
        ("Two commands", "two-commands"),
        ("Exact mode (command-line tool)", "exact-mode-command-line-tool"),
        ("projkit-cli, its floor and proj (`scripts/bench`)", "projkit-cli-its-floor-and-proj-scriptsbench"),
        ("C++ library", "c-library"),
        ("The window's start-up", "the-windows-start-up"),
        ("Using [the page](page.md) offline", "using-the-page-offline"),
        ("Krüger's series", "krügers-series"),
        ("snake_case and *emphasis*", "snake_case-and-emphasis"),
    ]
    for heading, expected in slugs:
        if slug(heading) != expected:
            failures.append(f"slug({heading!r}) is {slug(heading)!r}, not {expected!r}")

    with tempfile.TemporaryDirectory() as root:
        os.mkdir(os.path.join(root, "docs"))
        files = {
            "README.md": "# Top\n## Again\n## Again\n"
                         "[ok](docs/a.md#part-two) [repeat](#again-1) [dir](docs) ![i](docs/a.md)\n"
                         "`[code](nowhere.md)` [web](https://example.org/x#y)\n"
                         "```sh\n# not a heading\n[in a fence](nowhere.md)\n```\n"
                         "[missing](docs/b.md) [bad anchor](docs/a.md#part-three)\n"
                         "[fenced heading](#not-a-heading)\n",
            "docs/a.md": "# A\n## Part `two`\n[up](../README.md#top) [self](#a)\n"
                         "[ref]: ../README.md#nowhere\n",
        }
        for name, text in files.items():
            with open(os.path.join(root, name), "w", encoding="utf-8") as page:
                page.write(text)
        found = sorted(problem.split(": ", 1)[1] for problem in check_tree(root))
        expected = sorted([
            "docs/b.md: no such file",
            "docs/a.md#part-three: no heading gives the anchor #part-three",
            "#not-a-heading: no heading gives the anchor #not-a-heading",
            "../README.md#nowhere: no heading gives the anchor #nowhere",
        ])
        if found != expected:
            failures.append(f"the small tree gave {found}, not {expected}")
    return failures


def main(argv):
    if argv[1:] == ["--self-test"]:
        problems = self_test()
    elif len(argv) == 2:
        problems = check_tree(argv[1])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
