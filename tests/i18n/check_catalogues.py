#!/usr/bin/env python3
"""Fails when a text of the window is missing from a catalogue.

Usage: check_catalogues.py LUPDATE SOURCE_ROOT TS_FILE...

Each catalogue is copied into a temporary folder and refreshed there with
lupdate over src/gui, so a text added to the sources but not to the
catalogue shows up as an unfinished message. Every message must then have a
finished translation that keeps the source's placeholders, and no message
may be obsolete.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

PLACEHOLDER = re.compile(r"%(?:\d+|n)")


def problems(ts_path):
    found = []
    for context in ET.parse(ts_path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            tr = message.find("translation")
            kind = tr.get("type") if tr is not None else "missing"
            text = "".join(tr.itertext()) if tr is not None else ""
            where = f"{name}: {source!r}"
            if kind in ("unfinished", "missing") or not text:
                found.append(f"untranslated {where}")
            elif kind in ("obsolete", "vanished"):
                found.append(f"obsolete {where}")
            elif sorted(PLACEHOLDER.findall(source)) != sorted(PLACEHOLDER.findall(text)):
                found.append(f"placeholders differ {where} -> {text!r}")
    return found


def main():
    lupdate, root, *catalogues = sys.argv[1:]
    failed = False
    with tempfile.TemporaryDirectory() as tmp:
        for ts in catalogues:
            copy = os.path.join(tmp, os.path.basename(ts))
            shutil.copyfile(ts, copy)
            run = subprocess.run(
                [lupdate, "-locations", "none", "-I", os.path.join(root, "src"), "-extensions", "cpp,h",
                 os.path.join(root, "src", "gui"), "-ts", copy],
                capture_output=True, text=True)
            if run.returncode != 0:
                print(run.stdout + run.stderr)
                return 1
            found = problems(copy)
            print(f"{os.path.basename(ts)}: {len(found)} problem(s)")
            for line in found:
                print("  " + line)
            failed = failed or bool(found)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
