# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that the running window carries the program's own icon: every
image the window hands to the window manager must be pixel for pixel one of
the installed PNG icons of that size.

  tools/x-session.sh /usr/bin/python3 window_icon_test.py \
      /usr/bin/orbisan /usr/share/icons/hicolor
"""
import os
import subprocess
import sys

WINDOW_TITLE = "Orbisan 1.0"
ICON_NAME = "org.orbisan.Orbisan"
# The window manager needs a small image for title bars and a larger one
# for task switchers; both must come from our icon.
REQUIRED_SIZES = {16, 32}


class TestFailure(Exception):
    pass


def window_id(title):
    found = subprocess.run(
        ["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{title}$"],
        capture_output=True, text=True, timeout=20, check=True)
    return found.stdout.split()[0]


def window_icons(window):
    """The images of _NET_WM_ICON as {size: [ARGB pixel, ...]}."""
    reply = subprocess.run(["xprop", "-id", window, "-notype", "32c", "_NET_WM_ICON"],
                           capture_output=True, text=True, check=True).stdout
    if "=" not in reply:
        raise TestFailure(f"the window has no icon: {reply.strip()!r}")
    values = [int(v) for v in reply.split("=", 1)[1].split(",")]
    icons = {}
    while values:
        width, height = values[0], values[1]
        if width != height:
            raise TestFailure(f"icon of {width}x{height} pixels is not square")
        icons[width] = values[2:2 + width * height]
        values = values[2 + width * height:]
    return icons


def png_pixels(path):
    raw = subprocess.run(["convert", path, "-depth", "8", "rgba:-"],
                         capture_output=True, check=True).stdout
    return [(a << 24) | (r << 16) | (g << 8) | b
            for r, g, b, a in zip(raw[0::4], raw[1::4], raw[2::4], raw[3::4])]


def channels(argb):
    return [(argb >> shift) & 0xFF for shift in (24, 16, 8, 0)]


def differing_pixels(shown, drawn):
    """Pixels that differ by more than the rounding of a premultiplied
    round trip, which changes only partly transparent pixels slightly."""
    return sum(1 for s, d in zip(shown, drawn)
               if max(abs(a - b) for a, b in zip(channels(s), channels(d))) > 2)


def main(program, icon_theme_dir):
    proc = subprocess.Popen([program], env=dict(os.environ, QT_QPA_PLATFORM="xcb"))
    try:
        icons = window_icons(window_id(WINDOW_TITLE))
    finally:
        proc.terminate()
        proc.wait(timeout=10)
    missing = REQUIRED_SIZES - icons.keys()
    if missing:
        raise TestFailure(f"window icon lacks sizes {sorted(missing)}; has {sorted(icons)}")
    for size, shown in sorted(icons.items()):
        png = os.path.join(icon_theme_dir, f"{size}x{size}", "apps", f"{ICON_NAME}.png")
        if not os.path.exists(png):
            raise TestFailure(f"window shows a {size}x{size} icon that is not installed")
        bad = differing_pixels(shown, png_pixels(png))
        if bad:
            raise TestFailure(f"{size}x{size} window icon differs from {png} in {bad} pixels")
    print(f"window icon test passed: sizes {sorted(icons)} match the installed PNGs")


if __name__ == "__main__":
    try:
        main(sys.argv[1], sys.argv[2])
    except TestFailure as failure:
        print(f"window icon test FAILED: {failure}", file=sys.stderr)
        sys.exit(1)
