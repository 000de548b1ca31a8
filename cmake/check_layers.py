#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer it must not use.

Usage: check_layers.py SOURCE_DIR [LAYERS_FILE]
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
JUCE_INCLUDE = re.compile(r'^\s*#\s*include\s*<(juce_[a-z_]+)/', re.M)
ANY_INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)

# The headers of one operating system: only platform/ includes them (a name, or a folder
# ending in a slash). Standard C and C++ headers (<csignal>, <cerrno>, <ctime>) are everyone's.
SYSTEM_HEADERS = (
    "unistd.h", "fcntl.h", "sys/", "signal.h", "dlfcn.h", "poll.h", "termios.h", "pthread.h", "spawn.h",
    "dirent.h", "pwd.h", "grp.h", "libgen.h", "syslog.h", "alsa/", "X11/", "netinet/", "arpa/",
    "windows.h", "io.h", "shlobj.h", "shellapi.h", "psapi.h", "direct.h", "winsock2.h", "ws2tcpip.h",
    "winbase.h", "winuser.h", "processthreadsapi.h",
)


def system_header(include):
    """Whether an include names a header of one operating system."""
    lowered = include.lower()
    return any(lowered.startswith(header) if header.endswith("/") else lowered == header for header in SYSTEM_HEADERS)


def read_table(path):
    """The layers each layer may use, the JUCE modules of the layers held to some, and the
    folders and files that may include a system's headers besides platform/."""
    table, juce, system = {}, {}, set()
    for line in path.read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        name, _, below = line.partition(":")
        words = name.split()
        if words == ["linux", "only"]:
            system |= set(below.split())
        elif len(words) == 2 and words[1] == "juce":
            juce[words[0]] = set(below.split())
        else:
            table[name.strip()] = below.split()
    return table, juce, system


def may_include_system_headers(relative, system):
    """platform/, and what cmake/layers.txt names as running on Linux alone."""
    path = relative.as_posix()
    return relative.parts[0] == "platform" or any(path == entry or path.startswith(entry.rstrip("/") + "/")
                                                  for entry in system)


def allowed_for(relative, table):
    """The layers a file may include, or None when the file is not in a layer."""
    parts = relative.parts
    if parts[0] in table:
        return {parts[0]} | set(table[parts[0]])
    if parts[0] == "tests":
        # The model's tests stand on the model alone; the others may drive any layer.
        if len(parts) > 2 and parts[1] == "model":
            return {"model"} | set(table["model"])
        return set(table)
    return None


def readme_faults(readme, table):
    """The README's layout table says what cmake/layers.txt says: a row per layer, in the
    table's order, whose last cell lists the layers it may use in the same order."""
    rows = {}
    for line in readme.read_text().splitlines():
        match = re.match(r"^\| `([a-z]+)/`[^|]*\|.*\|([^|]*)\|\s*$", line)
        if match and match.group(1) in table:
            rows[match.group(1)] = [word.strip() for word in match.group(2).split(",") if word.strip()]
    faults = []
    for layer, below in table.items():
        if layer not in rows:
            faults.append(f"README.md: the layout table has no row for {layer}/")
        elif rows[layer] != list(below):
            uses = ", ".join(below) or "nothing"
            faults.append(f"README.md: the layout table's {layer}/ row says it uses {', '.join(rows[layer]) or 'nothing'}, "
                          f"cmake/layers.txt says {uses}")
    if [layer for layer in rows] != [layer for layer in table if layer in rows]:
        faults.append("README.md: the layout table's rows are not in cmake/layers.txt's order")
    return faults


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    table, juce, system = read_table(pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else root / "cmake" / "layers.txt")
    layers = set(table)
    faults = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        relative = path.relative_to(root)
        if relative.parts[0].startswith("build"):
            continue
        allowed = allowed_for(relative, table)
        if allowed is None:
            continue
        text = path.read_text(errors="replace")
        modules = juce.get(relative.parts[0]) if relative.parts[0] != "tests" else None
        for module in JUCE_INCLUDE.findall(text) if modules is not None else []:
            if module not in modules:
                faults.append(f"{relative}: includes {module}, but {relative.parts[0]} may not use that JUCE module")
        if not may_include_system_headers(relative, system):
            for include in ANY_INCLUDE.findall(text):
                if system_header(include):
                    faults.append(f"{relative}: includes {include}, a header of one operating system: "
                                  "only platform/ may")
        for include in INCLUDE.findall(text):
            first = include.split("/", 1)[0]
            if "/" not in include:
                continue  # a header beside the file
            if first in layers and first not in allowed:
                faults.append(f"{relative}: includes {include}, but {relative.parts[0]} may not use {first}")
    if (root / "README.md").exists():
        faults += readme_faults(root / "README.md", table)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s) against cmake/layers.txt")
        return 1
    print("every include stays within the allowed layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
