#!/usr/bin/env python3
"""Reads the resources of the built Windows programs with icoutils' wrestool and icotool: lumeno.exe
carries its icon at 16, 32, 48 and 256 pixels, lumeno.exe and lumeno-signs.exe the product name and
version, and fontinstaller.exe its own icon group 101 and no version information.

Usage: check-resources.py VERSION LUMENO_EXE SIGNS_EXE FONTINSTALLER_EXE
Exit status 0 when every program is as described, 1 otherwise."""

import os
import re
import struct
import subprocess
import sys
import tempfile

GROUP_ICON = 14
VERSION = 16


def resources(exe, kind):
    """The names of the resources of one type."""
    listing = subprocess.run(["wrestool", "--list", f"--type={kind}", exe], check=True, capture_output=True,
                             text=True).stdout
    return [quoted or plain for quoted, plain in re.findall(r"--name=(?:'([^']*)'|(\S+))", listing)]


def icon_sizes(exe):
    """The sizes of every image of the program's icon groups."""
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run(["wrestool", "--extract", f"--type={GROUP_ICON}", f"--output={folder}", exe], check=True,
                       capture_output=True)
        sizes = []
        for name in sorted(os.listdir(folder)):
            listing = subprocess.run(["icotool", "--list", os.path.join(folder, name)], check=True,
                                     capture_output=True, text=True).stdout
            sizes += [(int(w), int(h)) for w, h in re.findall(r"--width=(\d+) --height=(\d+)", listing)]
        return sorted(sizes)


def version_info(exe):
    """The file version of the fixed part, and the texts of the string part."""
    raw = subprocess.run(["wrestool", "--extract", "--raw", f"--type={VERSION}", exe], check=True,
                         capture_output=True).stdout
    fixed = raw.find(struct.pack("<I", 0xFEEF04BD))
    if fixed < 0:
        return None, {}
    most, least = struct.unpack_from("<II", raw, fixed + 8)
    file_version = f"{most >> 16}.{most & 0xFFFF}.{least >> 16}.{least & 0xFFFF}"
    text = raw.decode("utf-16-le", "replace")
    strings = {name: re.search(name + r"\x00+([^\x00]*)", text) for name in ("ProductName", "ProductVersion",
                                                                             "FileVersion", "OriginalFilename")}
    return file_version, {name: found.group(1) for name, found in strings.items() if found}


def main():
    version, lumeno, signs, fontinstaller = sys.argv[1:5]
    failures = []

    sizes = icon_sizes(lumeno)
    if sizes != [(16, 16), (32, 32), (48, 48), (256, 256)]:
        failures.append(f"lumeno.exe's icon has the sizes {sizes}")
    for exe in (lumeno, signs):
        name = os.path.basename(exe)
        file_version, strings = version_info(exe)
        expected = {"ProductName": "lumeno", "ProductVersion": version, "FileVersion": version,
                    "OriginalFilename": name}
        if file_version != version + ".0" or strings != expected:
            failures.append(f"{name}'s version information: {file_version} {strings}, expected {expected}")

    if resources(fontinstaller, GROUP_ICON) != ["101"]:
        failures.append(f"fontinstaller.exe's icon groups: {resources(fontinstaller, GROUP_ICON)}")
    if resources(fontinstaller, VERSION):
        failures.append("fontinstaller.exe carries version information")

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
