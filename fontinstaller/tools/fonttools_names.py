#!/usr/bin/python3
"""What fontTools, an independent reader, finds in each font file, printed like font_names does:
path, names result, family and full name in hex, code pages result, ranges. The record choice is the
installer's: the first Windows record in US English (low byte of each UTF-16BE unit), else the first
Macintosh record in language 0 (its bytes); names end at a NUL and after 255 bytes."""

import sys

from fontTools.ttLib import TTFont


def name_bytes(names, name_id):
    for platform, language in ((3, 0x0409), (1, 0)):
        for record in names:
            if record.platformID == platform and record.langID == language and record.nameID == name_id:
                raw = record.string if isinstance(record.string, bytes) else record.string.encode("utf_16_be")
                text = bytes(raw[i + 1] for i in range(0, len(raw) - 1, 2)) if platform == 3 else raw
                return text.split(b"\0")[0][:255]
    return None


def describe(path):
    with open(path, "rb") as handle:
        if handle.read(4) != b"\x00\x01\x00\x00":
            return f"{path}\t-1\t\t\t-1\t00000000\t00000000"
    font = TTFont(path, lazy=True)
    names = font["name"].names if "name" in font else []
    family, full = name_bytes(names, 1), name_bytes(names, 4)
    found = family is not None and full is not None
    line = f"{path}\t{0 if found else -1}\t{family.hex() if found else ''}\t{full.hex() if found else ''}"
    os2 = font["OS/2"] if "OS/2" in font else None
    if os2 is not None and os2.version > 0:
        return line + f"\t0\t{os2.ulCodePageRange1:08x}\t{os2.ulCodePageRange2:08x}"
    return line + "\t-1\t00000000\t00000000"


if __name__ == "__main__":
    for argument in sys.argv[1:]:
        print(describe(argument))
