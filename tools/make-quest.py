#!/usr/bin/env python3
"""Writes the quest and its tables into data/ from one difficulty table.

Out: data/media/quest/1quest.xml; one level file (wXlY.lvl) and one board
file (boards/wXlY.ini) per quest level, 8 worlds of 9 levels, each level with
three tasks (bronze, silver, gold) that grow harder through the worlds; the
puzzle-only levels of world 100 (pN.lvl, boards/pN.ini), each with a scores
task; "arcade.ini" (the puzzle list), "achiev.ini" (the awards; the map shows
award i in world slot i) and "arrow_pos.ini" (the danger arrow's heights).

Run from anywhere: python3 tools/make-quest.py [--check]
"""

import os
import sys

import artfiles

ROOT = "data"
QUEST = artfiles.MEDIA + "/quest"  # the script's alone: it replaces every earlier level and board
BOARDS = QUEST + "/boards"
MADE = {}  # everything written so far, by path under the repository

# Task kinds (the level file's task_type).
TIME, CUBES, SCORES, LINES, PERFECTS, MATCH, COMBOS, XCOMBO, MATCH_COUNT, SEQUENCE = range(10)
ANY_COLOUR = 7
# Sequence letters by colour index: green, blue, red, yellow, magenta, white.
LETTERS = "gbrymw"

# One row per world. size: board width and depth; height: rows the board may
# grow to; start: rows at the start; colours; speed: min and max growth
# speed; gravity; rotation: rotation_type and auto_rotation_speed; shapes:
# the shape files (data/levelN.bse) the world's boards cycle through, None for
# a plain rectangle; time: seconds of the level, first and last level; kinds:
# the task kinds the world's levels draw their three tasks from (the first
# are the easiest); tasks: done tasks the world needs to open the next one;
# optional: levels that do not count for opening the next world; twin: levels
# played on two boards; background: left empty until the world backgrounds
# exist. Task dialogs: the introduction of a task kind (task_<kind>_intro.xml)
# comes before the first play of the first task of that kind in the quest (of
# the cubes kind, which the quest opens with, before the second), and
# every later task of a level (medium, hard) is announced by "task_new.xml"
# when it opens.
WORLDS = [
    dict(size=(4, 4), height=8, start=2, colours=3, speed=(2, 4), gravity=12, rotation=(0, 0),
         shapes=[None], time=(60, 90), kinds=[CUBES, SCORES, TIME, LINES],
         tasks=9, optional=[3, 7], twin=[], background="", dialogs=""),
    dict(size=(5, 5), height=9, start=3, colours=3, speed=(3, 5), gravity=13, rotation=(1, 0),
         shapes=[None, "level1.bse"], time=(75, 105), kinds=[CUBES, LINES, MATCH, TIME, SCORES],
         tasks=11, optional=[3, 7], twin=[], background="", dialogs=""),
    dict(size=(5, 5), height=10, start=3, colours=4, speed=(4, 6), gravity=14, rotation=(2, 1),
         shapes=[None, "level2.bse", "level3.bse"], time=(90, 120), kinds=[MATCH, SCORES, COMBOS, CUBES, TIME],
         tasks=13, optional=[3, 7], twin=[], background="", dialogs=""),
    dict(size=(6, 6), height=10, start=3, colours=4, speed=(4, 7), gravity=15, rotation=(2, 2),
         shapes=["level4.bse", None, "level5.bse"], time=(100, 130),
         kinds=[PERFECTS, XCOMBO, MATCH_COUNT, SCORES, LINES], tasks=15, optional=[3, 7], twin=[],
         background="", dialogs=""),
    dict(size=(6, 6), height=11, start=4, colours=5, speed=(5, 8), gravity=15, rotation=(2, 2),
         shapes=["level6.bse", "level0.bse", None], time=(110, 140),
         kinds=[COMBOS, SEQUENCE, SCORES, MATCH, XCOMBO], tasks=17, optional=[3, 7], twin=[],
         background="", dialogs=""),
    dict(size=(6, 6), height=11, start=4, colours=5, speed=(6, 9), gravity=16, rotation=(3, 2),
         shapes=["level7.bse", None, "level8.bse"], time=(120, 150),
         kinds=[MATCH_COUNT, XCOMBO, TIME, SCORES, PERFECTS], tasks=19, optional=[3, 7], twin=[5, 9],
         background="", dialogs=""),
    dict(size=(7, 7), height=12, start=4, colours=6, speed=(6, 10), gravity=17, rotation=(3, 3),
         shapes=["level9.bse", "level2.bse", None], time=(130, 160),
         kinds=[SEQUENCE, PERFECTS, SCORES, COMBOS, MATCH_COUNT], tasks=21, optional=[3, 7], twin=[5, 9],
         background="", dialogs=""),
    dict(size=(7, 7), height=12, start=5, colours=6, speed=(7, 11), gravity=18, rotation=(3, 3),
         shapes=["level3.bse", None, "level0.bse"], time=(140, 180),
         kinds=[XCOMBO, MATCH_COUNT, SEQUENCE, SCORES, TIME], tasks=23, optional=[3, 7], twin=[5, 9],
         background="", dialogs=""),
]

# Each world's levels play over the world's background (drawn by
# tools/make-backdrop-art.py); its layers come in level by level.
for _w, _row in enumerate(WORLDS, start=1):
    _row["background"] = "world%dback.xml" % _w

# Puzzle-only levels of world 100: one scores task each.
PUZZLES = [
    dict(size=(5, 5), height=12, start=4, colours=5, speed=(7, 11), time=120, scores=1500, shape=None),
    dict(size=(6, 6), height=10, start=3, colours=4, speed=(6, 9), time=120, scores=2500, shape="level2.bse"),
    dict(size=(6, 6), height=12, start=5, colours=6, speed=(8, 12), time=150, scores=4000, shape="level5.bse"),
]

# Levels of every world whose puzzle the quest unlocks (they carry a scores task).
PUZZLE_LEVELS = (4, 8)

TWIN_OFFSET = 52.46


def lerp(a, b, t):
    return a + (b - a) * t


def task_lines(kind, difficulty, step, world, level, colours, seconds):
    """The keys of one task. difficulty: 0..1 through the quest; step: 0, 1, 2 within the level."""
    factor = (1.0, 1.7, 2.6)[step]
    colour = (world + level + step) % colours
    d = difficulty
    if kind == TIME:
        # Survive half the level, three quarters of it, or all of it.
        return {"time": int(seconds * (0.5, 0.75, 1.0)[step])}
    if kind == CUBES:
        return {"color": ANY_COLOUR if step == 0 else colour, "cubes": int(lerp(30, 160, d) * factor)}
    if kind == SCORES:
        return {"scores": int(round(lerp(500, 9000, d) * factor, -1))}
    if kind == LINES:
        return {"lines": int(lerp(4, 14, d) * factor)}
    if kind == PERFECTS:
        return {"perfects": 1 + step}
    if kind == MATCH:
        return {"color": ANY_COLOUR if step < 2 else colour, "match": int(lerp(5, 12, d) + 2 * step)}
    if kind == COMBOS:
        return {"combos": int(lerp(2, 8, d) * factor)}
    if kind == XCOMBO:
        return {"color": ANY_COLOUR, "x": 2 + step + int(2 * d)}
    if kind == MATCH_COUNT:
        return {"color": ANY_COLOUR, "match": int(lerp(4, 8, d)) + step, "match_count": 2 + step}
    if kind == SEQUENCE:
        letters = "".join(LETTERS[(colour + i) % colours] for i in range(2 + min(step, 1)))
        return {"count": 1 + step, "seq": letters}
    raise ValueError(kind)


KIND_NAMES = ["time", "cubes", "scores", "lines", "perfects", "match", "combos", "xcombo", "match_count", "sequence"]
# Task kinds whose help has already come before a play, in quest order.
KINDS_INTRODUCED = set()


def task_dialogs(kind, step, first_task_of_quest=False):
    """The dialog keys of a task: the kind's help before its first play, the announcement of later tasks."""
    before = ""
    # The quest's very first task is described by the level description alone; its kind is
    # introduced before the next task of that kind (for cubes, the first that counts one colour).
    if kind not in KINDS_INTRODUCED and not first_task_of_quest:
        KINDS_INTRODUCED.add(kind)
        before = "task_%s_intro.xml" % KIND_NAMES[kind]
    return {"dialog": "task_new.xml" if step > 0 else "", "dialog_before": before, "dialog_after": ""}


def level_tasks(w, l, row):
    """Three task kinds for level l of world w: rotating through the world's kinds."""
    kinds = row["kinds"]
    chosen = []
    i = l - 1
    while len(chosen) < 3:
        kind = kinds[i % len(kinds)]
        if kind not in chosen:
            chosen.append(kind)
        i += 1
    # Levels that unlock a puzzle need a scores task.
    if l in PUZZLE_LEVELS and SCORES not in chosen:
        chosen[1] = SCORES
    return chosen


def write(path, text):
    MADE[path] = text


def ini(sections):
    out = []
    for name, keys in sections:
        out.append("[%s]" % name)
        for key, value in keys.items():
            if isinstance(value, bool):
                value = "true" if value else "false"
            elif isinstance(value, float):
                value = "%.2f" % value
            out.append("%s=%s" % (key, value))
        out.append("")
    return "\n".join(out)


def board_file(name, size, height, start, colours, speed, gravity, rotation, shape, fixed=False):
    params = {
        "width": size[0], "height": height, "depth": size[1], "colors": colours, "min_match": 2,
        "start_height": start, "min_speed": speed[0], "max_speed": speed[1], "gravity": gravity,
        "rotation_type": rotation[0], "auto_rotation_speed": rotation[1], "fixed": fixed,
        "rotation_x": 0.0, "rotation_y": 60.0, "cube_jump_modif": 0.8, "cube_bounce_modif": 0.8,
        "rot_factor": 0, "base_model": "base.x", "lamp_model": "lamp.x", "trunck_model": "trunk.x",
        "leaf_model": "leaf.x", "base_scale": 1.0, "holder_type": 0 if shape is None else 1,
        "lampa_alpha": 0.5, "def_rotate": 0.0, "rotate_lampa": True, "rotate_smooth": True,
    }
    # The balance decides the colours whenever any weight is set: only the board's own colours get one.
    balance = {c: 1 if i < colours else 0 for i, c in enumerate(("green", "blue", "red", "yellow", "magenta", "white"))}
    holder = {"name": name}
    if shape is not None:
        holder["base_file"] = shape
    write(os.path.join(BOARDS, name + ".ini"), ini([("params", params), ("color_balance", balance), ("holder", holder)]))


def level_file(name, seconds, tasks, boards, background):
    level = {
        "camera_z": -200.0, "camera_rotation_x": 20.0, "min_score_fx": 100, "score_limit": 500,
        "lines_per_miss": -1, "xcombo_drop_dawn": -1.0, "time": float(seconds), "death_time": 5.0,
        "speed_inc_freq": 1.0, "growth_speed_inc": 0.0, "gravity_speed_inc": 0.0, "rotation_speed_inc": 0.0,
        "perfects_enabled": True, "complete_in_time": False, "background": background,
        "task_count": len(tasks), "model_count": len(boards),
    }
    sections = [("level", level)]
    for i, (kind, keys, dialogs) in enumerate(tasks):
        task = {"task_type": kind}
        task.update(keys)
        task.update(dialogs)
        sections.append(("task%d" % i, task))
    for i, (board, offset) in enumerate(boards):
        sections.append(("model%d" % i, {
            "model_offset_x": offset, "model_offset_y": 0.0, "model_offset_z": 0.0,
            "model_file": "media\\quest\\boards\\%s.ini" % board,
        }))
    write(os.path.join(QUEST, name + ".lvl"), ini(sections))


def first_level():
    """World 1 level 1: one colour on a small fixed board of nine cubes, so one click takes every cube
    and completes the first task."""
    board_file("w1l1", (3, 3), 6, 2, 1, (1, 2), 12, (0, 0), None, fixed=True)
    tasks = [(CUBES, {"color": ANY_COLOUR, "cubes": 9}, task_dialogs(CUBES, 0, True)),
             (SCORES, {"scores": 400}, task_dialogs(SCORES, 1)),
             (TIME, {"time": 40}, task_dialogs(TIME, 2))]
    level_file("w1l1", 60, tasks, [("w1l1", 0.0)], WORLDS[0]["background"])


def quest_levels():
    xml = ['<?xml version="1.0" encoding="utf-8"?>',
           "<!-- Made by tools/make-quest.py: 8 worlds of 9 levels, each with three tasks",
           "     (bronze, silver, gold), and the puzzle-only levels of world 100. -->",
           "<quest>"]
    arrows = []
    # The first level first: the help of its kinds comes with it.
    first_level()
    for w, row in enumerate(WORLDS, start=1):
        xml.append('  <world id="%d" tasks="%d" next_world="%d" next_level="1" back="%s">'
                   % (w, row["tasks"], w + 1, row["background"]))
        arrows.append("[World%d]" % w)
        for l in range(1, 10):
            name = "w%dl%d" % (w, l)
            difficulty = ((w - 1) * 9 + (l - 1)) / 71.0
            t = (l - 1) / 8.0
            height = row["height"] + (1 if l >= 6 else 0)
            seconds = int(lerp(row["time"][0], row["time"][1], t))
            twin = l in row["twin"]
            if (w, l) != (1, 1):
                speed = (row["speed"][0] + (l - 1) // 4, row["speed"][1] + (l - 1) // 3)
                size = row["size"] if not twin else (max(4, row["size"][0] - 2), max(4, row["size"][1] - 2))
                shape = row["shapes"][(l - 1) % len(row["shapes"])]
                board_file(name, size, height, row["start"], row["colours"], speed, row["gravity"],
                           row["rotation"], shape)
                tasks = [(kind, task_lines(kind, difficulty, step, w, l, row["colours"], seconds),
                          task_dialogs(kind, step))
                         for step, kind in enumerate(level_tasks(w, l, row))]
                boards = [(name, -TWIN_OFFSET), (name, TWIN_OFFSET)] if twin else [(name, 0.0)]
                level_file(name, seconds, tasks, boards, row["background"])
            next_world, next_level = (w, l + 1) if l < 9 else (w + 1, 1)
            attrs = 'id="%d" setting_file="%s" next_world="%d" next_level="%d"' % (l, name, next_world, next_level)
            if (w, l) == (1, 1):
                attrs += ' open="true"'
            if l in row["optional"]:
                attrs += ' mandatory="false"'
            xml.append("    <level %s/>" % attrs)
            # Taller boards put the arrow higher on the screen; the second
            # value serves boards placed beside the first.
            a1 = 330 - 12 * height
            arrows.append("%d-a1=%d" % (l, a1))
            arrows.append("%d-a2=%d" % (l, a1 - 20))
        xml.append("  </world>")
        arrows.append("")

    xml.append('  <world id="100" back="">')
    for p, row in enumerate(PUZZLES, start=1):
        name = "p%d" % p
        board_file(name, row["size"], row["height"], row["start"], row["colours"], row["speed"], 15, (2, 2), row["shape"])
        no_dialogs = {"dialog": "", "dialog_before": "", "dialog_after": ""}
        level_file(name, row["time"], [(SCORES, {"scores": row["scores"]}, no_dialogs)], [(name, 0.0)], "")
        xml.append('    <level id="%d" setting_file="%s" mandatory="false"/>' % (p, name))
    xml.append("  </world>")
    xml.append("</quest>")
    write(os.path.join(QUEST, "1quest.xml"), "\n".join(xml) + "\n")
    write(os.path.join(ROOT, "arrow_pos.ini"), "\n".join(arrows))


def arcade():
    entries = [(100, p) for p in range(1, len(PUZZLES) + 1)]
    entries += [(w, l) for w in range(1, len(WORLDS) + 1) for l in PUZZLE_LEVELS]
    sections = [("params", {"level_count": len(entries), "close_image": "arcade_closed",
                            "selection_image": "arcade_selection", "focus_image": "arcade_focus"})]
    for i, (w, l) in enumerate(entries):
        image = "arcade_p%d" % l if w == 100 else "arcade_w%dl%d" % (w, l)
        sections.append(("level%d" % i, {"world": w, "level": l, "image": image}))
    write(os.path.join(ROOT, "arcade.ini"), ini(sections))


# Awards in map order (award i shows in world slot i), covering every kind of condition.
AWARDS = [
    ("First Steps", "Play your first level.", {"tries": 1}),
    ("Cube Collector", "Remove 5000 cubes.", {"cubes": 5000}),
    ("Red Fever", "Remove 1000 red cubes.", {"cubes2": 1000}),
    ("Big Bite", "Remove a group of 30 cubes at once.", {"max_match": 30}),
    ("Chain Reaction", "Reach a combo of 5 and 50 combos in all.", {"max_x": 5, "combo": 50}),
    ("Perfectionist", "Clear 10 boards.", {"perfects": 10}),
    ("Explorer", "Reach world 5.", {"world": 5, "level": 1}),
    ("Golden Touch", "Finish 20 levels with all three tasks.", {"gold_cubes": 20}),
    ("High Roller", "Score 250000 points.", {"scores": 250000}),
    ("Marathon", "Play for an hour.", {"time": 3600.0}),
    ("Persistent", "Win 50 levels.", {"tries_win": 50, "tries": 60}),
    ("Treasure Hunter", "Earn three gold pedestals.", {"gold_pedistals": 3}),
    ("Blue Giant", "Remove a blue group of 25 cubes.", {"max_match1": 25, "max_x1": 3}),
    ("Homecoming", "Return to the first level after 100 levels played.",
     {"cur_world": 1, "cur_level": 1, "tries": 100}),
]


def achievements():
    sections = [("params", {"achiev_count": len(AWARDS)})]
    for i, (name, desc, conditions) in enumerate(AWARDS):
        keys = {"name": name, "desc": desc, "image": "award%d" % i}
        keys.update({k: ("%g" % v if isinstance(v, float) else v) for k, v in conditions.items()})
        sections.append(("achiev%d" % i, keys))
    write(os.path.join(ROOT, "achiev.ini"), ini(sections))


def files():
    quest_levels()
    arcade()
    achievements()
    return MADE


if __name__ == "__main__":
    sys.exit(artfiles.main(files, owns=[QUEST]))
