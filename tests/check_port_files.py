#!/usr/bin/env python3
"""The handheld port's files for PortMaster and the game list, in an unpacked zip: port.json's
fields, gameinfo.xml's entry, and a screenshot of the game at 640 x 480. One line a file, "ok:"
or "FAIL:"; the status is 1 when any failed.
   check_port_files.py UNPACKED_ZIP"""
import json
import os
import struct
import sys
import xml.etree.ElementTree as ET
import zlib


def port_json(top):
    try:
        with open(os.path.join(top, "glump4", "port.json")) as f:
            port = json.load(f)
    except (OSError, ValueError) as e:
        return ["not JSON: %s" % e]
    attr = port.get("attr") or {}
    problems = []
    if not str(port.get("name", "")).endswith(".zip"):
        problems.append("name is no zip name")
    items = port.get("items") or []
    if not items:
        problems.append("no items")
    for item in items:
        if not os.path.exists(os.path.join(top, item)):
            problems.append("item %s is not in the zip" % item)
    for key in ("title", "desc", "inst"):
        if not isinstance(attr.get(key), str) or not attr.get(key):
            problems.append("attr.%s is no text" % key)
    for key in ("porter", "genres"):
        if not isinstance(attr.get(key), list) or not attr.get(key):
            problems.append("attr.%s is no list" % key)
    if "image" not in attr:
        problems.append("attr.image is missing")
    if attr.get("rtr") is not True:
        problems.append("attr.rtr is not true")
    if attr.get("arch") != ["aarch64", "armhf"]:
        problems.append("attr.arch is %r" % attr.get("arch"))
    if attr.get("min_glibc") != "2.30":
        problems.append("attr.min_glibc is %r" % attr.get("min_glibc"))
    if "runtime" not in attr or attr["runtime"] is not None:
        problems.append("attr.runtime is not null")
    return problems


def gameinfo(top):
    try:
        root = ET.parse(os.path.join(top, "glump4", "gameinfo.xml")).getroot()
    except (OSError, ET.ParseError) as e:
        return ["not XML: %s" % e]
    game = root.find("game")
    if root.tag != "gameList" or game is None:
        return ["no gameList with a game"]
    problems = []
    for key in ("path", "name", "image"):
        if not (game.findtext(key) or "").strip():
            problems.append("no %s" % key)
    for key in ("path", "image"):
        value = game.findtext(key) or ""
        if value and not os.path.isfile(os.path.join(top, value)):
            problems.append("%s %s is not in the zip" % (key, value))
    return problems


def screenshot(top):
    try:
        with open(os.path.join(top, "glump4", "screenshot.png"), "rb") as f:
            data = f.read()
    except OSError as e:
        return [str(e)]
    if data[:8] != b"\x89PNG\r\n\x1a\n" or len(data) < 33:
        return ["not a PNG"]
    w, h, depth, colour = struct.unpack(">IIBB", data[16:26])
    if (w, h) != (640, 480):
        return ["%d x %d, not 640 x 480" % (w, h)]
    # the game's own writer: 8-bit RGB rows without filters; a picture of the game has many colours
    idat, pos = b"", 8
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    try:
        raw = zlib.decompress(idat)
    except zlib.error as e:
        return ["its pixels cannot be read: %s" % e]
    row = 1 + 3 * w
    if depth != 8 or colour != 2 or len(raw) != row * h:
        return ["%d bits, colour type %d: not the game's 8-bit RGB" % (depth, colour)]
    colours = {raw[y * row + 1 + 3 * x:y * row + 4 + 3 * x] for y in range(0, h, 4) for x in range(0, w, 4)}
    if len(colours) < 16:
        return ["%d colours: not a picture of the game" % len(colours)]
    return []


CHECKS = [
    ("port.json", port_json, "name, items and attr as PortMaster reads them"),
    ("gameinfo.xml", gameinfo, "a gameList entry for the launcher and the screenshot"),
    ("screenshot", screenshot, "640 x 480, a picture of the game"),
]


def main():
    failed = False
    for name, check, what in CHECKS:
        problems = check(sys.argv[1])
        if problems:
            print("FAIL: %s: %s" % (name, "; ".join(problems)))
            failed = True
        else:
            print("ok: %s: %s" % (name, what))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
