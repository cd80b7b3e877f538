#!/usr/bin/env python3
"""Checks the README and docs/: every relative link reaches a file (and heading) that exists, every function
name or name pattern in backticks matches an exported name, and the README's build and test commands are
the ones CI runs.

    python3 tools/check_docs.py [checkout]

Prints one line per fault and exits 1 if there is any."""
import fnmatch
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
pages = [root / "README.md"] + sorted((root / "docs").glob("*.md"))
faults = []


def slug(heading):
    """The anchor a Markdown heading gets: lower case, punctuation dropped, spaces to hyphens."""
    s = heading.strip().lower()
    s = re.sub(r"[^\w\- ]", "", s)
    return s.replace(" ", "-")


def anchors(page):
    found, seen = set(), {}
    in_code = False
    for line in page.read_text().splitlines():
        if line.startswith("```"):
            in_code = not in_code
        if in_code:
            continue
        m = re.match(r"#{1,6} +(.*)", line)
        if m:
            a = slug(m.group(1))
            n = seen.get(a, 0)
            seen[a] = n + 1
            found.add(a if n == 0 else f"{a}-{n}")
    return found


exported = []
for names in (root / "frame" / "exports").glob("*.names"):
    for line in names.read_text().splitlines():
        if line and not line.startswith("#"):
            exported.append(line.split()[0])

link = re.compile(r"\[[^\]]*\]\(([^)\s]+)\)")
name = re.compile(r"`(wyq[a-z]*[A-Z][A-Za-z0-9_*]*)`")
for page in pages:
    if not page.exists():
        faults.append(f"{page.relative_to(root)}: missing")
        continue
    text = page.read_text()
    for target in link.findall(text):
        if re.match(r"[a-z]+:", target):
            continue  # an absolute address
        path, _, anchor = target.partition("#")
        dest = (page.parent / path).resolve() if path else page
        if not dest.exists():
            faults.append(f"{page.relative_to(root)}: link to {target}: no such file")
        elif anchor and (dest.suffix != ".md" or anchor not in anchors(dest)):
            faults.append(f"{page.relative_to(root)}: link to {target}: no such heading")
    for n in sorted(set(name.findall(text))):
        if n.startswith("wyq::"):
            continue
        if not any(fnmatch.fnmatchcase(e, n) for e in exported):
            faults.append(f"{page.relative_to(root)}: `{n}` matches no exported name")

readme = (root / "README.md").read_text()
ci = (root / ".ci" / "run").read_text()
run_tests = (root / "tools" / "run_tests.cmake").read_text()
test_cmd = "cmake -P tools/run_tests.cmake"
if f"    {test_cmd}\n" not in readme:
    faults.append(f"README.md: the test command `{test_cmd}` is not shown")
if test_cmd not in ci:
    faults.append(f".ci/run does not run `{test_cmd}`")
build_cmd = "cmake --preset release && cmake --build --preset release -j $(nproc)"
if f"    {build_cmd}\n" not in readme:
    faults.append(f"README.md: the build command `{build_cmd}` is not shown")
m = re.search(r"foreach\(preset ([^)]*)\)", run_tests)
if not m or "release" not in m.group(1).split():
    faults.append("tools/run_tests.cmake no longer builds the release preset the README's build command names")
elif "--build --preset ${preset}" not in run_tests:
    faults.append("tools/run_tests.cmake no longer builds its presets as the README's build command does")

for f in faults:
    print(f)
print(f"checked {len(pages)} pages: {len(faults)} faults")
sys.exit(1 if faults else 0)
