#!/usr/bin/env python3
"""Draws the About panel's logo, plugin/about/logo.ppm (100 x 200, RGB).

The picture is a selection-tools emblem: an isometric cube whose faces are
split into polygons, with the point at its front corner picked and the
polygons around that point picked out in the selection yellow, the pointer
that picks them, and the product's word mark below.
The drawing is written as ImageMagick vector graphics and rasterised with
`convert`; the PPM it produces is the image source the build embeds.

Usage: scripts/draw_logo.py [output.ppm]
"""
import math
import os
import subprocess
import sys

W, H = 100, 200
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

# Cube: front corner at (CX, CY), edge length A, isometric projection.
CX, CY, A = 50.0, 58.0, 40.0
C30 = math.cos(math.radians(30))

FACES = {
    # name: (origin, u edge, v edge, plain colour, picked colour)
    "top": ((CX, CY), (-A * C30, -A / 2), (A * C30, -A / 2), "#6f8fc4", "#ffe066"),
    "left": ((CX, CY), (-A * C30, -A / 2), (0, A), "#48689e", "#f2b632"),
    "right": ((CX, CY), (A * C30, -A / 2), (0, A), "#2f4a78", "#c98b16"),
}
GRID = 4


def point(origin, u, v, s, t):
    return (origin[0] + u[0] * s + v[0] * t, origin[1] + u[1] * s + v[1] * t)


def polygon(points, fill, stroke=None, width=1.0):
    coords = " ".join(f"{x:.2f},{y:.2f}" for x, y in points)
    out = [f"fill '{fill}'"]
    out.append(f"stroke '{stroke}' stroke-width {width}" if stroke else "stroke none")
    out.append(f"polygon {coords}")
    return out


def mvg():
    cmds = [f"viewbox 0 0 {W} {H}", "stroke-antialias 1", "text-antialias 1"]
    # Card: a dark blue field with a raised edge.
    for y in range(H):
        k = y / (H - 1)
        r = round(0x26 + (0x0e - 0x26) * k)
        g = round(0x39 + (0x16 - 0x39) * k)
        b = round(0x5e + (0x27 - 0x5e) * k)
        cmds += [f"fill '#{r:02x}{g:02x}{b:02x}'", "stroke none", f"rectangle 0,{y} {W - 1},{y}"]
    cmds += ["fill '#5a73a0'", "rectangle 0,0 99,0", "rectangle 0,0 0,199"]
    cmds += ["fill '#070b14'", "rectangle 0,199 99,199", "rectangle 99,0 99,199"]

    # Soft glow behind the cube.
    cmds += ["fill '#ffffff10'", "stroke none", f"circle {CX},{CY} {CX},{CY - A - 6}"]
    cmds += ["fill '#ffffff0c'", f"circle {CX},{CY} {CX},{CY - A + 6}"]

    # The faces, cell by cell; cells are counted from the front corner, and
    # those within one step of it are picked.
    for name, (origin, u, v, plain, picked) in FACES.items():
        for i in range(GRID):
            for j in range(GRID):
                s0, s1 = i / GRID, (i + 1) / GRID
                t0, t1 = j / GRID, (j + 1) / GRID
                quad = [point(origin, u, v, s0, t0), point(origin, u, v, s1, t0),
                        point(origin, u, v, s1, t1), point(origin, u, v, s0, t1)]
                colour = picked if i + j <= 1 else plain
                cmds += polygon(quad, colour, "#101a2e", 0.9)
    # Outline of the cube.
    top = (CX, CY - A)
    l, r = (CX - A * C30, CY - A / 2), (CX + A * C30, CY - A / 2)
    bl, br, b = (l[0], l[1] + A), (r[0], r[1] + A), (CX, CY + A)
    cmds += ["fill none", "stroke '#0b1222' stroke-width 1.4"]
    cmds += ["polygon " + " ".join(f"{x:.2f},{y:.2f}" for x, y in [top, r, br, b, bl, l])]
    cmds += ["stroke '#ffffff' stroke-width 1.0", "stroke-opacity 0.55",
             f"line {l[0]:.2f},{l[1]:.2f} {CX:.2f},{CY:.2f}",
             f"line {CX:.2f},{CY:.2f} {r[0]:.2f},{r[1]:.2f}",
             f"line {CX:.2f},{CY:.2f} {b[0]:.2f},{b[1]:.2f}", "stroke-opacity 1"]

    # The picked point, and the pointer that rests on it.
    cmds += ["stroke '#101a2e' stroke-width 1.2", "fill '#ffffff'",
             f"circle {CX},{CY} {CX + 2.6},{CY}"]
    px, py = CX + 3.0, CY + 3.5
    arrow = [(0, 0), (0, 17), (4.2, 13.2), (7.4, 20), (10.2, 18.7), (7.1, 12.1), (12.5, 12.1)]
    arrow = [(px + x, py + y) for x, y in arrow]
    cmds += ["stroke-linejoin round"]
    cmds += polygon([(x + 1.2, y + 1.4) for x, y in arrow], "#00000080")
    cmds += polygon(arrow, "#ffffff", "#000000", 1.1)

    # Word mark and line of purpose.
    cmds += ["stroke none", "fill '#ffe066'", f"font '{FONT_BOLD}'", "font-size 19",
             "gravity North", "text 0,118 'Quorlex'"]
    cmds += ["fill '#ffe06660'", "rectangle 18,145 81,145"]
    cmds += ["fill '#c3d2ec'", f"font '{FONT}'", "font-size 9.5",
             "text 0,150 'SELECTION'", "text 0,162 'TOOLS'"]
    cmds += ["fill '#8ea3c8'", f"font '{FONT_BOLD}'", "font-size 10", "text 0,183 'KZ-R'"]
    return "\n".join(cmds) + "\n"


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "plugin", "about", "logo.ppm")
    convert = os.environ.get("CONVERT", "convert")
    # The drawing goes on the command line: reading MVG files is often
    # barred by ImageMagick's security policy.
    subprocess.run([convert, "-size", f"{W}x{H}", "xc:black", "-draw", mvg(),
                    "-alpha", "off", "-depth", "8", f"ppm:{out}"], check=True)


if __name__ == "__main__":
    main()
