#!/usr/bin/env python3
"""Reads a Windows program's resources, as Explorer and the shell do, with no Windows and no
package beyond Python:

  pe_resources.py version PROGRAM.exe LANGUAGE DESCRIPTION [NAME=TEXT...]
      the version information is in LANGUAGE (hex, "0419"), as a resource and in its translation
      with a Unicode or ANSI code page, its
      string block is the one its translation names, FileDescription is DESCRIPTION and each
      string NAME is TEXT;
  pe_resources.py icon PROGRAM.exe ICON.ico
      the program's first icon group shows the pictures of ICON.ico and none other.

Prints what it found; exits with 1 when a check fails."""
import struct
import sys

RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16


def resources(path):
    """{(type, name): [(language, bytes)]} for every resource of the PE file at path."""
    with open(path, "rb") as f:
        data = f.read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise SystemExit(f"{path}: not a PE file")
    sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (112 if magic == 0x20B else 96)
    rsrc_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
    table = optional + optional_size
    spans = []
    for i in range(sections):
        virtual_size, rva, raw_size, raw = struct.unpack_from("<IIII", data, table + 40 * i + 8)
        spans.append((rva, max(virtual_size, raw_size), raw))

    def at(rva):
        for start, size, raw in spans:
            if start <= rva < start + size:
                return raw + rva - start
        raise SystemExit(f"{path}: address {rva:#x} is in no section")

    base = at(rsrc_rva)
    found = {}

    def walk(offset, path_so_far):
        named, ids = struct.unpack_from("<12xHH", data, base + offset)
        for i in range(named + ids):
            name, target = struct.unpack_from("<II", data, base + offset + 16 + 8 * i)
            key = name if not name & 0x80000000 else f"name@{name & 0x7FFFFFFF:#x}"
            if target & 0x80000000:
                walk(target & 0x7FFFFFFF, path_so_far + [key])
            else:
                rva, size = struct.unpack_from("<II", data, base + target)
                resource_type, resource_name = path_so_far
                found.setdefault((resource_type, resource_name), []).append((key, data[at(rva):at(rva) + size]))

    walk(0, [])
    return found


def version_entries(block):
    """The version information as nested (key, value, children) from one VS_VERSIONINFO block."""
    def parse(offset, end):
        length, value_length, kind = struct.unpack_from("<HHH", block, offset)
        stop = offset + length
        key_end = offset + 6
        while block[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = block[offset + 6:key_end].decode("utf-16-le")
        cursor = (key_end + 2 + 3) & ~3
        if kind == 1:  # text, value_length in characters
            value = block[cursor:cursor + 2 * value_length].decode("utf-16-le").rstrip("\0")
            cursor += 2 * value_length
        else:
            value = block[cursor:cursor + value_length]
            cursor += value_length
        cursor = (cursor + 3) & ~3
        children = []
        while cursor < stop:
            child, cursor = parse(cursor, stop)
            children.append(child)
            cursor = (cursor + 3) & ~3
        return (key, value, children), stop

    return parse(0, len(block))[0]


def check_version(path, language, description, *named):
    failures = []
    blocks = resources(path).get((RT_VERSION, 1), [])
    if not blocks:
        raise SystemExit(f"FAIL: {path} has no version information")
    resource_language, block = blocks[0]
    _, _, children = version_entries(block)
    translations, strings = [], {}
    for key, _, sub in children:
        if key == "VarFileInfo":
            for name, value, _ in sub:
                if name == "Translation":
                    translations += [struct.unpack_from("<HH", value, i) for i in range(0, len(value), 4)]
        if key == "StringFileInfo":
            for table, _, entries in sub:
                strings[table] = {name: value for name, value, _ in entries}
    print(f"resource language {resource_language:#06x}; translations "
          + ", ".join(f"{l:#06x}/{c}" for l, c in translations) + "; string blocks " + ", ".join(strings))
    wanted = int(language, 16)
    if resource_language != wanted:
        failures.append(f"the resource's own language is not {wanted:#06x}")
    if not translations or translations[0][0] != wanted or translations[0][1] not in (1200, 1251):
        failures.append(f"the translation is not {wanted:#06x} with code page 1200 or 1251")
    if translations and f"{translations[0][0]:04X}{translations[0][1]:04X}" not in {k.upper() for k in strings}:
        failures.append("no string block matches the translation")
    for table, entries in strings.items():
        print(f"{table}: FileDescription «{entries.get('FileDescription')}», CompanyName «{entries.get('CompanyName')}»")
        if entries.get("FileDescription") != description:
            failures.append(f"FileDescription in {table} is not «{description}»")
        for pair in named:
            name, _, text = pair.partition("=")
            if entries.get(name) != text:
                failures.append(f"{name} in {table} is «{entries.get(name)}», not «{text}»")
    return failures


def icon_pictures(path):
    """The pictures of an .ico file, as bytes."""
    with open(path, "rb") as f:
        data = f.read()
    count = struct.unpack_from("<H", data, 4)[0]
    pictures = []
    for i in range(count):
        size, offset = struct.unpack_from("<II", data, 6 + 16 * i + 8)
        pictures.append(data[offset:offset + size])
    return pictures


def check_icon(path, ico):
    found = resources(path)
    groups = sorted((name, blocks) for (kind, name), blocks in found.items() if kind == RT_GROUP_ICON)
    if not groups:
        return [f"{path} has no icon"]
    # The shell shows the group that comes first.
    group = groups[0][1][0][1]
    count = struct.unpack_from("<H", group, 4)[0]
    shown = []
    for i in range(count):
        icon_id = struct.unpack_from("<H", group, 6 + 14 * i + 12)[0]
        shown.append(found[(RT_ICON, icon_id)][0][1])
    expected = icon_pictures(ico)
    print(f"{path}: {len(shown)} pictures in its icon; {ico}: {len(expected)}")
    if sorted(shown) != sorted(expected):
        return ["its icon is not the program's"]
    return []


def main(arguments):
    if len(arguments) >= 4 and arguments[0] == "version" and all("=" in a for a in arguments[4:]):
        failures = check_version(*arguments[1:])
    elif len(arguments) == 3 and arguments[0] == "icon":
        failures = check_icon(*arguments[1:])
    else:
        raise SystemExit(__doc__)
    for failure in failures:
        print(f"FAIL: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
