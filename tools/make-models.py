#!/usr/bin/env python3
"""Writes the game's 3-D models as text .X files and draws their textures.

Models (data/media/models/):
  base.x         the stone plinth under a board: top face at y = 0, wide
                 enough for a 7 x 7 board of 13-unit cubes
  lamp.x         a glass pane below its origin; the board turns it over above
                 the top layer and draws it half transparent
  trunk.x        a tree trunk, and leaf.x a leaf (board files name them; the
                 board loads them but does not draw them)
  finish_anim.x  the game-complete scene: an island at the camera target
                 (-13, 114, -35) on which fourteen big cubes land one after the
                 other and stack into a pyramid that then turns, driven by
                 matrix keys (type 4) over 15 s
Textures (data/media/images/, 128 x 128 or 64 x 64 PNG): model_stone,
model_glass, model_bark, model_leaf, model_cube.

Coordinates are the game's: left-handed, y up; front faces wind clockwise as
seen from outside. Only the standard library is used; run it again after an
edit and commit what it writes. Usage: make-models.py [--check]
"""
import math
import random
import struct
import sys
import zlib

import artfiles
import palette

MODELS = artfiles.MEDIA + "/models"  # the script's alone

# The six cube colours as the models' materials take them (0..1, two decimals).
CUBE_COLOURS = [tuple(round(c / 255, 2) for c in colour) for colour in palette.CUBE_COLOURS]
TARGET = (-13.0, 114.0, -35.0)
CUBE = 13.0
TICKS = 4800  # key time units per second


# ---- Pictures ----

def png(size, pixel):
    """pixel(x, y) -> (r, g, b, a) bytes; a square picture of `size`."""
    rows = []
    for y in range(size):
        row = bytearray(b"\x00")
        for x in range(size):
            row.extend(pixel(x, y))
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    return png + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")


def noise_table(seed, size):
    rng = random.Random(seed)
    return [[rng.random() for _ in range(size)] for _ in range(size)]


def clamp8(v):
    return max(0, min(255, int(v)))


def stone(x, y, n=noise_table(1, 128)):
    # Courses of blocks 32 wide and 16 high, every other course shifted by half a block.
    course = y // 16
    bx = (x + (16 if course % 2 else 0)) % 32
    by = y % 16
    mortar = bx < 2 or by < 2
    shade = 150 + 40 * n[y][x] + 15 * math.sin((x // 32 + course) * 1.7)
    if mortar:
        shade = 95 + 20 * n[y][x]
    return bytes((clamp8(shade * 1.02), clamp8(shade * 0.96), clamp8(shade * 0.86), 255))


def glass(x, y):
    edge = min(x, y, 127 - x, 127 - y)
    bar = x % 32 < 2 or y % 32 < 2
    if edge < 4 or bar:
        return bytes((235, 245, 255, 255))
    glow = 1.0 - abs(x - 64) / 160.0 - abs(y - 64) / 160.0
    return bytes((clamp8(150 + 60 * glow), clamp8(200 + 40 * glow), 255, 255))


def bark(x, y, n=noise_table(2, 128)):
    stripe = math.sin(x * 0.45 + 3.0 * math.sin(y * 0.05)) * 0.5 + 0.5
    v = 70 + 50 * stripe + 25 * n[y][x]
    return bytes((clamp8(v * 1.1), clamp8(v * 0.75), clamp8(v * 0.45), 255))


def leaf(x, y, n=noise_table(3, 128)):
    vein = abs(x - 64) < 2 or abs((y - 128 + abs(x - 64) * 1.2) % 24) < 1.5
    v = 0.75 + 0.25 * n[y][x]
    if vein:
        return bytes((170, 220, 120, 255))
    return bytes((clamp8(60 * v), clamp8(165 * v), clamp8(55 * v), 255))


def cube_tile(x, y):
    # A white face with a lighter rim top-left and a darker one bottom-right; the material colours it.
    rim = 5
    if x < rim and y < 63 - x or y < rim and x < 63 - y:
        v = 255
    elif x > 63 - rim or y > 63 - rim:
        v = 150
    else:
        v = 220
    if x == 0 or y == 0 or x == 63 or y == 63:
        v = 90
    return bytes((v, v, v, 255))


# ---- Geometry ----

def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def normalised(a):
    length = math.sqrt(dot(a, a)) or 1.0
    return (a[0] / length, a[1] / length, a[2] / length)


class Mesh:
    """Flat-shaded polygons; each corner is (position, uv)."""

    def __init__(self):
        self.polygons = []

    def add(self, corners, outward):
        # Clockwise from outside: the corners' cross product points outward.
        n = cross(sub(corners[1][0], corners[0][0]), sub(corners[2][0], corners[0][0]))
        if dot(n, outward) < 0:
            corners = list(reversed(corners))
        self.polygons.append((corners, normalised(outward)))

    def prism(self, radius_top, radius_bottom, top, bottom, sides, uv_scale, cap_top=True, cap_bottom=True,
              phase=0.0):
        """A ring of side faces between two regular polygons, with optional caps."""
        def ring(r, y):
            return [(r * math.cos(phase + 2 * math.pi * i / sides), y, r * math.sin(phase + 2 * math.pi * i / sides))
                    for i in range(sides)]
        upper, lower = ring(radius_top, top), ring(radius_bottom, bottom)
        for i in range(sides):
            j = (i + 1) % sides
            mid = sub(((upper[i][0] + upper[j][0]) / 2, 0, (upper[i][2] + upper[j][2]) / 2), (0, 0, 0))
            slope = (radius_bottom - radius_top) / max(abs(top - bottom), 1e-6)
            outward = normalised((mid[0], slope * math.sqrt(mid[0] ** 2 + mid[2] ** 2), mid[2]))
            u0, u1 = i / sides * uv_scale[0], (i + 1) / sides * uv_scale[0]
            v0, v1 = 0.0, abs(top - bottom) * uv_scale[1]
            self.add([(upper[i], (u0, v0)), (upper[j], (u1, v0)), (lower[j], (u1, v1)), (lower[i], (u0, v1))],
                     outward)
        scale = 0.5 / max(radius_top, radius_bottom, 1e-6)
        if cap_top:
            self.add([(p, (0.5 + p[0] * scale, 0.5 + p[2] * scale)) for p in upper], (0, 1, 0))
        if cap_bottom:
            self.add([(p, (0.5 + p[0] * scale, 0.5 + p[2] * scale)) for p in lower], (0, -1, 0))

    def box(self, lo, hi, uv_repeat=1.0):
        x0, y0, z0 = lo
        x1, y1, z1 = hi
        r = uv_repeat
        faces = [
            ((0, 1, 0), [(x0, y1, z0), (x1, y1, z0), (x1, y1, z1), (x0, y1, z1)]),
            ((0, -1, 0), [(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)]),
            ((0, 0, -1), [(x0, y1, z0), (x1, y1, z0), (x1, y0, z0), (x0, y0, z0)]),
            ((0, 0, 1), [(x0, y1, z1), (x1, y1, z1), (x1, y0, z1), (x0, y0, z1)]),
            ((-1, 0, 0), [(x0, y1, z1), (x0, y1, z0), (x0, y0, z0), (x0, y0, z1)]),
            ((1, 0, 0), [(x1, y1, z0), (x1, y1, z1), (x1, y0, z1), (x1, y0, z0)]),
        ]
        for normal, quad in faces:
            uvs = [(0, 0), (r, 0), (r, r), (0, r)]
            self.add(list(zip(quad, uvs)), normal)


def num(v):
    text = "%.4f" % v
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def vec(values):
    return ";".join(num(v) for v in values) + ";"


def matrix_text(m):
    return ",".join(num(v) for v in m)


def mesh_text(mesh, name, colour, texture, indent):
    pad = " " * indent
    positions, uvs, faces = [], [], []
    normals = []
    for corners, normal in mesh.polygons:
        face = []
        for position, uv in corners:
            face.append(len(positions))
            positions.append(position)
            uvs.append(uv)
            normals.append(normal)
        faces.append(face)

    def face_list(fs):
        return (",\n" + pad + "  ").join("%d;%s;" % (len(f), ",".join(str(i) for i in f)) for f in fs) + ";"

    def vector_list(vs):
        return (",\n" + pad + "  ").join(vec(v) for v in vs) + ";"

    lines = [
        pad + "Mesh %s {" % name,
        pad + "  %d;" % len(positions),
        pad + "  " + vector_list(positions),
        pad + "  %d;" % len(faces),
        pad + "  " + face_list(faces),
        pad + "  MeshNormals {",
        pad + "    %d;" % len(normals),
        pad + "    " + vector_list(normals).replace("\n" + pad + "  ", "\n" + pad + "    "),
        pad + "    %d;" % len(faces),
        pad + "    " + face_list(faces).replace("\n" + pad + "  ", "\n" + pad + "    "),
        pad + "  }",
        pad + "  MeshTextureCoords {",
        pad + "    %d;" % len(uvs),
        pad + "    " + (",\n" + pad + "    ").join(vec(uv) for uv in uvs) + ";",
        pad + "  }",
        pad + "  MeshMaterialList {",
        pad + "    1;",
        pad + "    %d;" % len(faces),
        pad + "    " + ",".join("0" for _ in faces) + ";",
        pad + "    Material {",
        pad + "      %s;;" % vec(list(colour) + [1.0])[:-1],
        pad + "      12.0;",
        pad + "      0.25;0.25;0.25;;",
        pad + "      0.0;0.0;0.0;;",
        pad + '      TextureFilename { "%s"; }' % texture,
        pad + "    }",
        pad + "  }",
        pad + "}",
    ]
    return "\n".join(lines)


IDENTITY = (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)


def multiply(a, b):
    """Row vectors: a point is transformed by a, then by b."""
    return tuple(sum(a[r * 4 + k] * b[k * 4 + c] for k in range(4)) for r in range(4) for c in range(4))


def translation(x, y, z):
    return (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1)


def rotation_y(a):
    c, s = math.cos(a), math.sin(a)
    return (c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1)


def rotation_x(a):
    c, s = math.cos(a), math.sin(a)
    return (1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1)


def frame_text(name, matrix, body, indent=0):
    pad = " " * indent
    return "\n".join([pad + "Frame %s {" % name,
                      pad + "  FrameTransformMatrix { %s;; }" % matrix_text(matrix),
                      body,
                      pad + "}"])


HEADER = "xof 0302txt 0032\n// Written by tools/make-models.py: edit the script, not this file.\n"


def model(text):
    return HEADER + text + "\n"


# ---- The models ----

def base_mesh():
    m = Mesh()
    # A bevelled octagon: the top at y = 0, a lip just below, and a tapering foot.
    m.prism(64, 68, 0, -4, 8, (4, 0.05), cap_bottom=False, phase=math.pi / 8)
    m.prism(68, 60, -4, -22, 8, (4, 0.05), cap_top=False, phase=math.pi / 8)
    return m


def lamp_mesh():
    m = Mesh()
    m.box((-56, -2, -56), (56, 0, 56))
    return m


def trunk_mesh():
    m = Mesh()
    m.prism(3.0, 4.5, 40, 0, 6, (1, 0.05), cap_bottom=False)
    return m


def leaf_mesh():
    m = Mesh()
    # Two faces back to back, so the leaf shows from both sides.
    outline = [(0, 0, 0), (6, 0, 8), (0, 0, 22), (-6, 0, 8)]
    uvs = [(0.5, 1.0), (1.0, 0.6), (0.5, 0.0), (0.0, 0.6)]
    m.add(list(zip(outline, uvs)), (0, 1, 0))
    m.add(list(zip(outline, uvs)), (0, -1, 0))
    return m


def keys_text(keys):
    """keys: list of (seconds, matrix) in time order -> an AnimationKey of matrix keys."""
    body = (",\n      ").join("%d;16;%s;;" % (round(t * TICKS), matrix_text(m)) for t, m in keys)
    return "    AnimationKey {\n      4;\n      %d;\n      %s;\n    }" % (len(keys), body)


def finish_scene():
    size = 2 * CUBE  # big enough to read from the screen's distant camera
    ground_y = TARGET[1] - 1.5 * size
    island = Mesh()
    island.prism(95, 100, 0, -8, 10, (6, 0.04), cap_bottom=False)
    island.prism(100, 40, -8, -70, 10, (6, 0.02), cap_top=False)
    parts = [frame_text("Island", translation(TARGET[0], ground_y, TARGET[2]),
                        mesh_text(island, "IslandMesh", (0.75, 0.72, 0.62), "model_stone.png", 4), 2)]
    # Trees on the island's rim.
    for i, angle in enumerate((0.6, 2.4, 4.1)):
        x, z = TARGET[0] + 70 * math.cos(angle), TARGET[2] + 70 * math.sin(angle)
        tree = "\n".join([mesh_text(trunk_mesh(), "Trunk%d" % i, (0.9, 0.8, 0.7), "model_bark.png", 4)]
                         + [frame_text("Leaf%d_%d" % (i, k), multiply(multiply(rotation_x(-0.5), rotation_y(k * 1.26)),
                                                                       translation(0, 38, 0)),
                                       mesh_text(leaf_mesh(), "LeafMesh%d_%d" % (i, k), (1, 1, 1), "model_leaf.png", 6),
                                       4) for k in range(5)])
        parts.append(frame_text("Tree%d" % i, translation(x, ground_y, z), tree, 2))

    # The pyramid: 3 x 3, then 2 x 2, then one, resting on the island around the target.
    places = []
    for layer, (count, offset) in enumerate(((3, -size), (2, -size / 2), (1, 0.0))):
        for ix in range(count):
            for iz in range(count):
                places.append((offset + ix * size, size / 2 + layer * size, offset + iz * size))
    cube_frames, animations = [], []
    flight, spacing, first_launch = 1.2, 0.45, 1.0
    for i, (px, py, pz) in enumerate(places):
        name = "Cube%02d" % (i + 1)
        launch = first_launch + i * spacing
        angle = i * 2.39996  # golden-angle spread of the starting points
        start = (px + 160 * math.cos(angle), py + 320, pz + 160 * math.sin(angle))
        keys = [(launch, translation(*start))]
        steps = int(flight * 20)
        for s in range(1, steps + 1):
            f = s / steps
            ease = 1 - (1 - f) ** 3
            pos = (start[0] + (px - start[0]) * ease, start[1] + (py - start[1]) * f * f + 40 * math.sin(math.pi * f),
                   start[2] + (pz - start[2]) * ease)
            spin = multiply(rotation_y((1 - ease) * 6.0), rotation_x((1 - ease) * 4.0))
            keys.append((launch + f * flight, multiply(spin, translation(*pos))))
        keys.append((15.0, translation(px, py, pz)))
        colour = CUBE_COLOURS[i % 6]
        cube = Mesh()
        cube.box((-size / 2,) * 3, (size / 2,) * 3)
        cube_frames.append(frame_text(name, translation(px, py, pz),
                                      mesh_text(cube, name + "Mesh", colour, "model_cube.png", 6), 4))
        animations.append("  Animation {\n    { %s }\n%s\n  }" % (name, keys_text(keys)))

    # Once every cube has landed, the stack turns a full round and a half.
    # Keys replace the frame's own matrix, so each carries the stack's place too.
    place = translation(TARGET[0], ground_y, TARGET[2])
    settle = first_launch + (len(places) - 1) * spacing + flight + 0.3
    stack_keys = [(settle, place)]
    steps = int((15.0 - settle) * 20)
    for s in range(1, steps + 1):
        t = settle + (15.0 - settle) * s / steps
        stack_keys.append((t, multiply(rotation_y(3 * math.pi * (s / steps) ** 1.5), place)))
    animations.append("  Animation {\n    { Stack }\n%s\n  }" % keys_text(stack_keys))
    parts.append(frame_text("Stack", place, "\n".join(cube_frames), 2))

    scene = frame_text("Scene", IDENTITY, "\n".join(parts))
    return scene + "\nAnimationSet Finish {\n" + "\n".join(animations) + "\n}"


def files():
    textures = {
        "model_stone.png": png(128, stone),
        "model_glass.png": png(128, glass),
        "model_bark.png": png(128, bark),
        "model_leaf.png": png(128, leaf),
        "model_cube.png": png(64, cube_tile),
    }
    models = {
        "base.x": frame_text("Base", IDENTITY, mesh_text(base_mesh(), "BaseMesh", (0.85, 0.82, 0.76),
                                                         "model_stone.png", 2)),
        "lamp.x": frame_text("Lamp", IDENTITY, mesh_text(lamp_mesh(), "LampMesh", (0.8, 0.9, 1.0),
                                                         "model_glass.png", 2)),
        "trunk.x": frame_text("Trunk", IDENTITY, mesh_text(trunk_mesh(), "TrunkMesh", (0.9, 0.8, 0.7),
                                                           "model_bark.png", 2)),
        "leaf.x": frame_text("Leaf", IDENTITY, mesh_text(leaf_mesh(), "LeafMesh", (1, 1, 1), "model_leaf.png", 2)),
        "finish_anim.x": finish_scene(),
    }
    made = artfiles.under(artfiles.IMAGES, textures)
    made.update(artfiles.under(MODELS, {name: model(text) for name, text in models.items()}))
    return made


if __name__ == "__main__":
    sys.exit(artfiles.main(files, owns=[MODELS]))
