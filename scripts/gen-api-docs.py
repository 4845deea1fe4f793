#!/usr/bin/env python3
"""Writes the API reference in docs/api/ from include/brightloom/engine.h: one page per family (the
header's banners), every function with the one-line description its declaration carries.

Usage: scripts/gen-api-docs.py          write docs/api/
       scripts/gen-api-docs.py --check  exit 1 when docs/api/ differs from what engine.h gives
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
HEADER = ROOT / "include/brightloom/engine.h"
OUT = ROOT / "docs/api"
RULE = re.compile(r"^\s*//-{20,}\s*$")
BANNER = re.compile(r"^\s*//\s*\[([^\]]+)\]\s*$")
FAMILY_LINE = re.compile(r"^//\s+\[([^\]]+)\]\s+(.*)$")


def slug(family):
    return re.sub(r"[^a-z0-9]+", "-", family.lower()).strip("-")


def parse(lines):
    """Returns the header's opening text, the family summaries and the functions of each banner."""
    intro, summaries = [], {}
    for line in lines:
        if not line.startswith("//"):
            break
        match = FAMILY_LINE.match(line)
        if match:
            summaries[match.group(1)] = match.group(2).strip()
        elif not summaries and line.strip() not in ("//", "// Families:"):
            intro.append(line[2:].strip())
    families, current, statement = {}, None, []
    for number, line in enumerate(lines, 1):
        banner = BANNER.match(line)
        if banner and number > 1 and RULE.match(lines[number - 2]):
            current = banner.group(1)
            families[current] = []
            continue
        if current is None or RULE.match(line):
            continue
        code, _, comment = line.partition("//")
        if not statement and not code.strip():
            continue
        statement.append(code.strip())
        if not code.rstrip().endswith(";"):
            continue
        declaration = " ".join(statement)
        statement = []
        if declaration.startswith("};"):
            current = None
            continue
        declaration = re.sub(r"^static\s+", "", declaration.rstrip(";").strip())
        declaration = re.sub(r"\s+", " ", declaration).replace("( ", "(").replace(" )", ")")
        if not comment.strip():
            sys.exit(f"engine.h:{number}: {declaration} has no one-line description")
        families[current].append((declaration, comment.strip()))
    return " ".join(intro), summaries, families


def cell(text):
    return text.replace("|", "\\|")


def render(intro, summaries, families):
    pages = {}
    index = ["# Brightloom API reference", "",
             "Generated from `include/brightloom/engine.h` by `scripts/gen-api-docs.py`; CI checks it is current.",
             "", intro, "", "| Family | Functions | What it covers |", "|---|---|---|"]
    for family, functions in families.items():
        name = slug(family)
        index.append(f"| [{family}]({name}.md) | {len(functions)} | {cell(summaries.get(family, ''))} |")
        page = [f"# {family}", "", summaries.get(family, ""), "", "[All families](README.md)", "",
                "| Function | Description |", "|---|---|"]
        page += [f"| `{cell(declaration)}` | {cell(description)} |" for declaration, description in functions]
        pages[f"{name}.md"] = "\n".join(page) + "\n"
    pages["README.md"] = "\n".join(index) + "\n"
    return pages


def main():
    check = sys.argv[1:] == ["--check"]
    pages = render(*parse(HEADER.read_text().splitlines()))
    existing = {path.name for path in OUT.glob("*.md")} if OUT.exists() else set()
    stale = sorted(name for name, text in pages.items()
                   if not (OUT / name).exists() or (OUT / name).read_text() != text)
    extra = sorted(existing - pages.keys())
    if check:
        if stale or extra:
            print("docs/api is not current with engine.h: " + ", ".join(stale + extra), file=sys.stderr)
            print("Run: python3 scripts/gen-api-docs.py", file=sys.stderr)
            return 1
        print(f"api reference: ok ({len(pages) - 1} families)")
        return 0
    OUT.mkdir(parents=True, exist_ok=True)
    for name in extra:
        (OUT / name).unlink()
    for name, text in pages.items():
        (OUT / name).write_text(text)
    print(f"wrote {len(pages)} pages to {OUT.relative_to(ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
