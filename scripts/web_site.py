"""Lays out the browser build's site from the compiled game. Usage:
  web_site.py GAME_DIR SITE_DIR [--shot PNG] [--salt TEXT]

GAME_DIR holds frostbeam.js, .wasm and .data as the compiler wrote them. SITE_DIR gets:
  index.html, sw.js, manifest.webmanifest, robots.txt  the page, its service worker, its manifest
  VERSION/frostbeam.{js,wasm,data}                     the game, under its version
  icons/*.png                                          cut from PNG (a screenshot of the title)
and a brotli and a gzip copy beside each file that compresses. The version is a digest of
everything the page runs, so a build that changes anything is a new version and one that
changes nothing keeps its name (and the players' caches). --salt makes a new version of the
same files (the end-to-end test stands it for the next build). Older version folders are
removed: a page of an old version still open gets its files from its service worker's cache.
"""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WEB = os.path.join(ROOT, "web")
GAME_FILES = ("frostbeam.js", "frostbeam.wasm", "frostbeam.data")
PAGE_TEMPLATES = ("index.html", "sw.js", "manifest.webmanifest", "robots.txt")
COMPRESSED = (".html", ".js", ".wasm", ".data", ".webmanifest", ".txt")

# The icons a phone asks for, cut from the title screen: a square round the runner, as a
# share of the screenshot's width and height. A maskable icon may be cropped to a circle
# by the launcher, so its square is wider and a little higher (clear of the play button
# below the runner): what matters stays in its middle 80%.
ICON = (0.5, 0.655, 0.44)
MASKABLE = (0.5, 0.635, 0.5)
ICONS = (
    ("icon-192.png", 192, ICON),
    ("icon-512.png", 512, ICON),
    ("maskable-512.png", 512, MASKABLE),
    ("apple-touch-icon.png", 180, MASKABLE),
    ("favicon-32.png", 32, ICON),
)


def digest(paths, salt):
    hasher = hashlib.sha256(salt.encode())
    for path in paths:
        with open(path, "rb") as stream:
            hasher.update(hashlib.sha256(stream.read()).digest())
    return hasher.hexdigest()[:12]


def fail(text):
    print(f"web_site: {text}", file=sys.stderr)
    sys.exit(1)


def png_size(path):
    with open(path, "rb") as stream:
        head = stream.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{path}: not a PNG")
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def cut_icons(shot, folder):
    os.makedirs(folder, exist_ok=True)
    width, height = png_size(shot)
    for name, size, (across, down, share) in ICONS:
        side = round(width * share)
        left = round(width * across - side / 2)
        top = round(height * down - side / 2)
        # Opaque and without the PNG's time stamps, so the same shot gives the same bytes.
        subprocess.run(
            ["convert", shot, "-crop", f"{side}x{side}+{left}+{top}", "+repage", "-resize", f"{size}x{size}",
             "-background", "#0b1a2e", "-alpha", "remove", "-strip", "-define", "png:exclude-chunks=date,time",
             os.path.join(folder, name)],
            check=True,
        )


def copy_if_changed(source, target):
    if os.path.isfile(target):
        with open(source, "rb") as a, open(target, "rb") as b:
            if a.read() == b.read():
                return
    shutil.copyfile(source, target)


def shrink_wasm(source, target):
    """Binaryen's size passes over the compiler's output: 4% fewer bytes to compile."""
    if os.path.isfile(target) and os.path.getmtime(target) >= os.path.getmtime(source):
        return
    partial = target + ".part"
    subprocess.run(["wasm-opt", "-Oz", "--enable-sign-ext", "--enable-mutable-globals", source, "-o", partial],
                   check=True)
    os.replace(partial, target)


def write_text(path, text):
    if os.path.isfile(path):
        with open(path, encoding="utf-8") as stream:
            if stream.read() == text:
                return
    with open(path, "w", encoding="utf-8") as stream:
        stream.write(text)


def compress(path):
    """Writes path.br and path.gz unless they are newer than path already."""
    stamp = os.path.getmtime(path)
    with open(path, "rb") as stream:
        data = stream.read()
    gz = path + ".gz"
    if not os.path.isfile(gz) or os.path.getmtime(gz) < stamp:
        with open(gz, "wb") as stream:
            stream.write(gzip.compress(data, compresslevel=9, mtime=0))
    br = path + ".br"
    if not os.path.isfile(br) or os.path.getmtime(br) < stamp:
        subprocess.run(["brotli", "--force", "--quality=11", "--output=" + br, path], check=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("game")
    parser.add_argument("site")
    parser.add_argument("--shot")
    parser.add_argument("--salt", default="")
    options = parser.parse_args()

    sources = [os.path.join(options.game, name) for name in GAME_FILES]
    templates = [os.path.join(WEB, name) for name in PAGE_TEMPLATES]
    for path in sources + templates:
        if not os.path.isfile(path):
            fail(f"{path} is missing")
    version = digest(sources + templates, options.salt)
    site = options.site
    os.makedirs(site, exist_ok=True)

    # Only the current version's folder stays; so does nothing the build no longer makes.
    for entry in os.listdir(site):
        full = os.path.join(site, entry)
        if os.path.isdir(full) and entry != version and entry != "icons":
            shutil.rmtree(full)
        elif os.path.isfile(full) and entry.startswith("frostbeam."):
            os.remove(full)
    game = os.path.join(site, version)
    os.makedirs(game, exist_ok=True)
    for source in sources:
        target = os.path.join(game, os.path.basename(source))
        if source.endswith(".wasm"):
            shrink_wasm(source, target)
        else:
            copy_if_changed(source, target)

    icons = os.path.join(site, "icons")
    if options.shot:
        cut_icons(options.shot, icons)
    icon_files = sorted(os.listdir(icons)) if os.path.isdir(icons) else []

    # The service worker keeps the page and the game's files of its version.
    shell = ["./", "manifest.webmanifest"] + [f"icons/{name}" for name in icon_files]
    files = [f"{version}/{name}" for name in GAME_FILES]
    fill = {"@VERSION@": version, "@SHELL@": json.dumps(shell), "@GAME_FILES@": json.dumps(files)}
    for template in templates:
        with open(template, encoding="utf-8") as stream:
            text = stream.read()
        for key, value in fill.items():
            text = text.replace(key, value)
        write_text(os.path.join(site, os.path.basename(template)), text)

    for folder, _, names in os.walk(site):
        for name in names:
            if name.endswith(COMPRESSED):
                compress(os.path.join(folder, name))
    with open(os.path.join(site, "VERSION"), "w") as stream:
        stream.write(version + "\n")
    print(version)


if __name__ == "__main__":
    main()
