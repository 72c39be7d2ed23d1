#!/usr/bin/python3
"""The browser bundle's fallback fonts: copies each font named in fallbacks.txt (less its hinting)
into the bundle's fonts/ folder (fetched when a text needs it) and writes coverage.txt, which the first download
carries instead of the fonts: a line per font, its name and then its code points as sorted
ranges of hexadecimal numbers ("DejaVuSans.ttf 20-7e a0-377 ...").

    font-coverage.py FALLBACKS_TXT COVERAGE_TXT FONTS_OUT_DIR SEARCH_DIR...
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def names(list_file):
    with open(list_file, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                yield line


def find(name, dirs):
    for d in dirs:
        if os.path.isfile(os.path.join(d, name)):
            return os.path.join(d, name)
    for d in dirs:
        for root, _, files in os.walk(d):
            if name in files:
                return os.path.join(root, name)
    return None


def ranges(font_file):
    points = sorted(TTFont(font_file, lazy=True).getBestCmap().keys())
    out = []
    for cp in points:
        if out and cp == out[-1][1] + 1:
            out[-1][1] = cp
        else:
            out.append([cp, cp])
    return out


def copy_without_hints(source, target):
    """All of the font but its hinting, which the game's light hinting never reads: a quarter smaller."""
    options = subset.Options()
    options.hinting = False
    options.layout_features = ["*"]
    options.notdef_outline = True
    font = subset.load_font(source, options)
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=font.getBestCmap().keys())
    cutter.subset(font)
    subset.save_font(font, target, options)


def main():
    list_file, coverage_txt, out_dir, *dirs = sys.argv[1:]
    os.makedirs(out_dir, exist_ok=True)
    lines = []
    for name in names(list_file):
        found = find(name, dirs)
        if not found:
            sys.exit(f"font-coverage: {name} (named in {list_file}) is in none of {', '.join(dirs)}")
        served = os.path.join(out_dir, name)
        copy_without_hints(found, served)
        lines.append(" ".join([name] + [f"{a:x}-{b:x}" for a, b in ranges(served)]))
    with open(coverage_txt, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


main()
