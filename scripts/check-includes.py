#!/usr/bin/env python3
"""Checks the include directions of the engine's layers and families.

Every project include is resolved to a file, and the file's layer must be one its includer may
use:
  - the public headers in include/brightloom/ and common/source/base/ include nothing of ours
    but their own folder;
  - common/source/core/ uses base/, the facade (engine.h), the renderer interface and the platform,
    and no family: it reaches the families only through what they register with it;
  - a family (files/, window/, ...) uses base/, core/, engine.h, the renderer interface, the
    platform and the families listed for it below, which sit under it;
  - the draw manager reaches across every family it draws;
  - common/ and renderer/ never include an SDL, OpenGL, POSIX or Windows header, nor the Linux
    platform or the OpenGL 2 back end.
Prints each wrong-way include and exits 1 when there is one.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ENGINE = "common/source"

# The families a family may use besides base/ and core/. A family may only use families listed
# before it here, so the table also keeps them free of cycles.
FAMILIES = {
    "files": [],
    "display": [],
    "input": ["display"],
    "window": ["files", "input"],
    "images": ["files", "display"],
    "sprites": ["images", "display"],
    "text": ["sprites", "images", "display", "files"],
    "tweens": ["sprites", "text"],
    "particles": ["images", "display", "sprites"],
    "physics": ["sprites", "images", "display"],
    "audio": ["files"],
}

# The files that tie the families together: they may include any family.
CROSSING = {
    f"{ENGINE}/sprites/sprite_manager.h",
    f"{ENGINE}/sprites/sprite_manager.cpp",
}

SHARED = {"engine", "renderer", "platform"}  # the facade, the renderer interface, platform.h

# System headers that only platform/ and renderer/opengl2/ may include.
MACHINE_HEADER = re.compile(
    r"^(SDL|GL/|GLES|EGL/|X11/|windows\.h|unistd\.h|dirent\.h|fcntl\.h|pthread\.h|dlfcn\.h|"
    r"sys/|valgrind/)")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(path):
    """The layer a root-relative file belongs to."""
    if path.startswith("include/brightloom/"):
        return "engine"
    if path.startswith(f"{ENGINE}/"):
        return path[len(ENGINE) + 1:].split("/")[0]
    if path.startswith("renderer/opengl2/"):
        return "opengl2"
    if path.startswith("renderer/"):
        return "renderer"
    if path == "platform/platform.h":
        return "platform"
    if path.startswith("platform/"):
        return "platform-impl"
    return "outside"


def allowed(source, layer, target):
    if target == layer:
        return True
    if layer in ("base", "engine"):
        return False
    if target in ("opengl2", "platform-impl", "outside"):
        return False
    if layer == "core":
        return target in {"base"} | SHARED
    if layer in FAMILIES:
        if target in {"base", "core"} | SHARED:
            return True
        return source in CROSSING or target in FAMILIES[layer]
    if layer == "renderer":
        return target in {"base", "renderer", "platform"}
    return True


def resolve(source, name):
    if name.startswith("brightloom/"):
        name = os.path.join("include", name)
    here = os.path.dirname(source)
    for candidate in (os.path.join(here, name), name):
        if os.path.isfile(os.path.join(ROOT, candidate)):
            return os.path.normpath(candidate)
    return None


def main():
    problems = []
    for top in ("include", ENGINE, "renderer"):
        for folder, _, files in os.walk(os.path.join(ROOT, top)):
            for file in sorted(files):
                if not file.endswith((".h", ".cpp")):
                    continue
                source = os.path.relpath(os.path.join(folder, file), ROOT)
                layer = layer_of(source)
                if layer == "opengl2":
                    continue
                with open(os.path.join(ROOT, source), encoding="utf-8") as text:
                    for number, line in enumerate(text, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        kind, name = match.groups()
                        where = f"{source}:{number}: {name}"
                        if kind == "<" and not name.startswith("brightloom/"):
                            if MACHINE_HEADER.match(name):
                                problems.append(f"{where}: a machine header outside platform/")
                            continue
                        target = resolve(source, name)
                        if target is None:
                            problems.append(f"{where}: not found")
                        elif not allowed(source, layer, layer_of(target)):
                            problems.append(f"{where}: {layer} may not include {layer_of(target)}")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} wrong-way include(s)")
        return 1
    print("include directions: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
