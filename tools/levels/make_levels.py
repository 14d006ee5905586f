#!/usr/bin/python3
# Writes the 80 level maps (Bubble/1.tmx .. 80.tmx) from the design table levels.toml and the
# hand-made grids in hand/, checks every level (one key, buried out of reach of the opening
# shots, nothing at the danger line), and can draw previews and the level table of the docs.
#
#   /usr/bin/python3 tools/levels/make_levels.py                      # maps into assets/Bubble
#   /usr/bin/python3 tools/levels/make_levels.py --out /tmp/levels --preview /tmp/levels/preview
#   /usr/bin/python3 tools/levels/make_levels.py --doc docs/levels.md   # and the docs' level table
#
# The same table gives the same bytes: fixed seeds, no clocks.

import argparse
import os
import random
import shutil
import sys
import tomllib
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import board as B          # noqa: E402
import geometry as G       # noqa: E402
import kinds as K          # noqa: E402
import patterns as P       # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
LEVEL_COUNT = 80
MIN_HEIGHT = 7             # shorter maps raise the danger line close to the bubbles
FIELDS = {"n", "title", "teaches", "colours", "layout", "hand", "fill", "seed", "height", "noise",
          "stretch"}


class LevelError(Exception):
    pass


def parse_grid(text, palette, where, stretch=None):
    """Rows of whitespace-separated tokens, 9 a row ('o' = a cell the fill colours). `stretch`
    [row, times] repeats the rows `row` and `row + 1` that many more times (a pair keeps the
    odd rows' shift), to make a map deeper without redrawing it."""
    lines = [ln for ln in text.split("\n")]
    while lines and not lines[0].strip():
        lines.pop(0)
    while lines and not lines[-1].strip():
        lines.pop()
    if stretch:
        if (not isinstance(stretch, list) or len(stretch) != 2
                or not all(isinstance(v, int) for v in stretch)):
            raise LevelError("%s: stretch must be [row, times]" % where)
        row, times = stretch
        if not (0 <= row < len(lines) - 1) or times < 0:
            raise LevelError("%s: stretch row %d is not a row with one below it" % (where, row))
        pair = lines[row:row + 2]
        if any("K" in ln.split() for ln in pair):
            raise LevelError("%s: stretch rows %d and %d hold the key" % (where, row, row + 1))
        lines = lines[:row + 2] + pair * times + lines[row + 2:]
    cells, open_cells = {}, []
    for r, line in enumerate(lines):
        if line.strip().startswith("#"):
            raise LevelError("%s: row %d: comments go above or below the grid" % (where, r))
        tokens = line.split()
        if len(tokens) != 9:
            raise LevelError("%s: row %d has %d cells, 9 wanted" % (where, r, len(tokens)))
        for c, tok in enumerate(tokens):
            if tok == "o":
                open_cells.append((r, c))
                continue
            kind = K.parse_token(tok, palette)
            if kind is None:
                raise LevelError("%s: row %d column %d: unknown cell '%s'" % (where, r, c, tok))
            if kind != K.EMPTY:
                cells[(r, c)] = kind
    return cells, open_cells, len(lines)


def build_level(entry):
    """The grid (dict cell -> kind) and the map height of one table entry."""
    n = entry["n"]
    where = "levels.toml: level %d" % n
    unknown = set(entry) - FIELDS
    if unknown:
        raise LevelError("%s: unknown field %s" % (where, ", ".join(sorted(unknown))))
    palette = K.parse_colours(entry.get("colours", ""))
    if not palette:
        raise LevelError("%s: 'colours' must be letters of RBYGPCO" % where)
    if "hand" in entry and entry["hand"].endswith(".tmx"):
        return read_tmx_level(os.path.join(HERE, "hand", entry["hand"]), "hand/" + entry["hand"])
    if "hand" in entry:
        path = os.path.join(HERE, "hand", entry["hand"])
        try:
            with open(path, encoding="utf-8") as f:
                text = f.read()
        except OSError as e:
            raise LevelError("%s: cannot read %s: %s" % (where, path, e.strerror))
        text = "\n".join(ln for ln in text.split("\n") if not ln.strip().startswith("#"))
        where = "hand/" + entry["hand"]
    elif "layout" in entry:
        text = entry["layout"]
    else:
        raise LevelError("%s: needs a 'layout' or a 'hand' file" % where)
    cells, open_cells, rows = parse_grid(text, palette, where, entry.get("stretch"))
    if open_cells:
        slots, err = P.fill(open_cells, len(palette), entry.get("fill", "bands 1"), entry.get("seed", n))
        if err:
            raise LevelError("%s: %s" % (where, err))
        noise = float(entry.get("noise", 0))
        if noise > 0:
            rng = random.Random(entry.get("seed", n) * 104729 + 3)
            for cell in sorted(slots):
                if rng.random() < noise:
                    slots[cell] = rng.randrange(len(palette))
        for cell, slot in slots.items():
            cells[cell] = palette[slot]
    height = int(entry.get("height", max(rows, MIN_HEIGHT)))
    if height < rows:
        raise LevelError("%s: height %d is less than its %d rows" % (where, height, rows))
    return cells, height


def read_tmx_level(path, where):
    """A level drawn in the map editor (csv or plain tile data, the tile set at first id 1)."""
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as e:
        raise LevelError("%s: cannot read: %s" % (where, e))
    layer = next((lay for lay in root.iter("layer") if lay.get("name") == "Layer"), None)
    if layer is None:
        raise LevelError("%s: no tile layer named 'Layer'" % where)
    width, height = int(layer.get("width", 0)), int(layer.get("height", 0))
    if width != 9:
        raise LevelError("%s: the layer is %d wide, levels are 9 wide" % (where, width))
    ts = root.find("tileset")
    if ts is None or ts.get("firstgid") != "1":
        raise LevelError("%s: the tile set must start at id 1" % where)
    data = layer.find("data")
    if data is None or data.get("encoding") not in (None, "csv") or data.get("compression"):
        raise LevelError("%s: save the layer as csv" % where)
    if data.get("encoding") == "csv":
        ids = [int(v) for v in data.text.replace("\n", "").split(",") if v.strip()]
    else:
        ids = [int(t.get("gid", 0)) for t in data.iter("tile")]
    if len(ids) != width * height:
        raise LevelError("%s: %d tiles for a %d x %d layer" % (where, len(ids), width, height))
    grid = {}
    for i, gid in enumerate(ids):
        gid &= 0x0FFFFFFF          # flip flags do not count
        if gid:
            r, c = divmod(i, 9)
            if not 1 <= gid <= 40:
                raise LevelError("%s: row %d column %d: tile %d is no bubble kind" % (where, r, c, gid))
            grid[(r, c)] = gid - 1
    return grid, height


def tmx_text(grid, height, title):
    rows = []
    for r in range(height):
        ids = [str(grid[(r, c)] + 1) if (r, c) in grid else "0" for c in range(9)]
        rows.append(",".join(ids))
    data = ",\n".join(rows)
    esc = title.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;")
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<map version="1.10" tiledversion="1.10.2" orientation="hexagonal" renderorder="right-down" '
            'width="9" height="%d" tilewidth="47" tileheight="47" infinite="0" hexsidelength="35" '
            'staggeraxis="y" staggerindex="odd" nextlayerid="2" nextobjectid="1">\n'
            ' <properties>\n  <property name="title" value="%s"/>\n </properties>\n'
            ' <tileset firstgid="1" source="tiles.tsx"/>\n'
            ' <layer id="1" name="Layer" width="9" height="%d">\n'
            '  <data encoding="csv">\n%s\n</data>\n'
            ' </layer>\n'
            '</map>\n') % (height, esc, height, data)


def key_note(grid):
    """Where the key sits and how deep, in words for the level table."""
    keys = B.key_cells(grid)
    if len(keys) != 1:
        return "-"
    r, c = keys[0]
    side = "left" if c <= 2 else ("right" if c >= 6 else "centre")
    where = "ceiling row" if r == 0 else "row %d" % r
    return "%s, %s, %d deep" % (where, side, B.cover_depth(grid, keys[0]))


def reach_picture(grid, height):
    """The grid as text with each bubble marked by how the opening shots touch it: '|' straight,
    '/' only off a wall, ' ' not at all."""
    off = G.opening(grid, height)[0]
    how = {}
    for _, o in G.reach(grid, off, step=0.1, depth=8):
        for cell in list(o.popped) + ([o.touched] if o.touched else []):
            how[cell] = min(how.get(cell, 9), o.walls)
    lines = []
    for r in range(max(r for r, _ in grid) + 1):
        toks = []
        for c in range(9):
            k = grid.get((r, c))
            if k is None:
                toks.append(" . ")
                continue
            mark = {0: "|", 1: "/"}.get(how.get((r, c)), " ")
            toks.append("%2s%s" % (K.TOKEN_OF_KIND.get(k, "?"), mark))
        lines.append(("  " if r % 2 else "") + " ".join(toks))
    return "\n".join(lines)


def colours_of(grid):
    return sorted({k for k in grid.values() if K.is_plain(k)})


def write_doc(path, table, built, checks):
    """(Re)writes the level table between its markers in the markdown file at `path`."""
    start, end = "<!-- level-table:begin -->", "<!-- level-table:end -->"
    lines = [start, "",
             "| Level | Title | Rows (map) | Colours | Introduces or combines | Key | Self-check |",
             "|---|---|---|---|---|---|---|"]
    for entry in table:
        grid, height = built[entry["n"]]
        rows = max(r for r, _ in grid) + 1
        colours = "".join(K.COLOUR_LETTERS[c] for c in colours_of(grid))
        res = checks.get(entry["n"])
        if res is None:
            verdict = "not checked"
        elif res["faults"]:
            verdict = "FAULT"
        else:
            verdict = "out of reach by %.0f" % res["clearance"]
            if not res["steel"]:
                verdict += ", steel-proof"
        lines.append("| %d | %s | %d (%d) | %s %d | %s | %s | %s |" % (
            entry["n"], entry.get("title", ""), rows, height, colours, len(colours),
            entry.get("teaches", "").replace("|", "/"), key_note(grid), verdict))
    lines += ["", end]
    block = "\n".join(lines)
    old = ""
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            old = f.read()
    if start in old and end in old:
        new = old[:old.index(start)] + block + old[old.index(end) + len(end):]
    else:
        new = (old.rstrip() + "\n\n" if old else "") + block + "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(new)


# Every kind placed on the boards comes back within this many levels of its last one, so that a
# player never forgets it; and each block of ten levels from 41 on holds at least BLOCK_KINDS
# kinds, so that the late levels keep mixing them.
RETURN_WITHIN = 15
BLOCK_KINDS = 8
BLOCKS_FROM = 41


def kind_family(kind):
    """The help entry a board kind belongs to (split and dye colours, both lasers are one), or
    None for plain colours and the key."""
    if K.target_colour(kind) is not None:
        return "split" if kind < K.DYE_FIRST else "dye"
    if kind in (K.LASER_LEFT, K.LASER_RIGHT):
        return "laser"
    if K.is_plain(kind) or kind == K.KEY:
        return None
    return K.NAMES[kind]


def variety_faults(families, last_level=LEVEL_COUNT):
    """Faults of the run's variety. `families` maps a level number to the set of kind families
    on its board."""
    faults = []
    seen = {}
    for n in sorted(families):
        for f in families[n]:
            seen.setdefault(f, []).append(n)
    for f, levels in sorted(seen.items()):
        for a, b in zip(levels, levels[1:] + [None]):
            if b is None and last_level - a >= RETURN_WITHIN:
                faults.append("%s: last seen at level %d, more than %d levels before the end"
                              % (f, a, RETURN_WITHIN - 1))
            elif b is not None and b - a > RETURN_WITHIN:
                faults.append("%s: missing from levels %d to %d (back within %d wanted)"
                              % (f, a + 1, b - 1, RETURN_WITHIN))
    for start in range(BLOCKS_FROM, last_level + 1, 10):
        block = set()
        for n in range(start, min(start + 10, last_level + 1)):
            block |= families.get(n, set())
        if len(block) < BLOCK_KINDS:
            faults.append("levels %d to %d hold %d kinds (%s), at least %d wanted"
                          % (start, start + 9, len(block), ", ".join(sorted(block)), BLOCK_KINDS))
    return faults


def main(argv):
    ap = argparse.ArgumentParser(description="Write and check the level maps.")
    ap.add_argument("--out", default=os.path.join(ROOT, "assets", "Bubble"),
                    help="folder for N.tmx (default: assets/Bubble)")
    ap.add_argument("--table", default=os.path.join(HERE, "levels.toml"))
    ap.add_argument("--only", default="", help="level numbers, e.g. 1-5,12")
    ap.add_argument("--preview", default="", help="folder for a PNG per level and sheet.png")
    ap.add_argument("--doc", default="", help="markdown file to (re)write the level table in")
    ap.add_argument("--no-check", action="store_true", help="skip the reach self-check")
    ap.add_argument("--quiet", action="store_true", help="print faults and the summary only")
    ap.add_argument("--reach", action="store_true",
                    help="also print each level with the bubbles the opening shots touch")
    args = ap.parse_args(argv)

    try:
        with open(args.table, "rb") as f:
            table = tomllib.load(f).get("level", [])
    except (OSError, tomllib.TOMLDecodeError) as e:
        print("%s: %s" % (args.table, e), file=sys.stderr)
        return 2
    numbers = [e.get("n") for e in table]
    if sorted(numbers) != list(range(1, LEVEL_COUNT + 1)):
        missing = sorted(set(range(1, LEVEL_COUNT + 1)) - set(numbers))
        dup = sorted({x for x in numbers if numbers.count(x) > 1})
        print("%s: levels must be 1..%d once each (missing %s, twice %s)"
              % (args.table, LEVEL_COUNT, missing, dup), file=sys.stderr)
        if not args.only:
            return 2
    table.sort(key=lambda e: e.get("n", 0))
    wanted = set()
    for part in filter(None, args.only.split(",")):
        a, _, b = part.partition("-")
        wanted.update(range(int(a), int(b or a) + 1))

    built = {}
    for entry in table:
        try:
            built[entry["n"]] = build_level(entry)
        except LevelError as e:
            print(str(e), file=sys.stderr)
            return 2

    variety = [] if wanted else variety_faults(
        {n: {kind_family(k) for k in grid.values()} - {None} for n, (grid, _) in built.items()})
    for fault in variety:
        print("variety: " + fault)

    os.makedirs(args.out, exist_ok=True)
    # maps name their tile set "tiles.tsx" beside them: give another folder its own copy, so
    # that the editor and the game open the maps written there too
    tiles_dir = os.path.join(ROOT, "assets", "Bubble")
    if os.path.realpath(args.out) != os.path.realpath(tiles_dir):
        for name in ("tiles.tsx", "tiles.png"):
            src = os.path.join(tiles_dir, name)
            if os.path.exists(src):
                shutil.copyfile(src, os.path.join(args.out, name))
    renderer = None
    if args.preview:
        import preview
        os.makedirs(args.preview, exist_ok=True)
        renderer = preview.Renderer(os.path.join(ROOT, "assets"))
    pictures = []
    checks = {}
    failed = 0
    for entry in table:
        n = entry["n"]
        if wanted and n not in wanted:
            continue
        grid, height = built[n]
        with open(os.path.join(args.out, "%d.tmx" % n), "w", encoding="utf-8", newline="\n") as f:
            f.write(tmx_text(grid, height, entry.get("title", "")))
        verdict = "not checked"
        if not args.no_check:
            res = G.check_level(grid, height)
            checks[n] = res
            if res["faults"]:
                failed += 1
                verdict = "FAULT: " + "; ".join(res["faults"])
            else:
                verdict = "ok: key out of reach (clearance %.1f), danger gap %.0f%s%s" % (
                    res["clearance"], res["danger_gap"],
                    ", bomb shot can free it" if res["bomb"] else "",
                    ", steel ball can reach it" if res["steel"] else ", shielded from steel")
        if not args.quiet or verdict.startswith("FAULT"):
            print("level %2d  %-22s rows %2d/%2d  %-7s  %s" % (
                n, entry.get("title", "")[:22], max(r for r, _ in grid) + 1, height,
                "".join(K.COLOUR_LETTERS[c] for c in colours_of(grid)), verdict))
        if args.reach:
            print(reach_picture(grid, height))
        if renderer:
            off = G.opening(grid, height)[0]
            img = renderer.render(grid, height, "%d  %s" % (n, entry.get("title", "")), off)
            img.save(os.path.join(args.preview, "%02d.png" % n))
            pictures.append(img)
    if renderer and pictures:
        preview.contact_sheet(pictures).save(os.path.join(args.preview, "sheet.png"))
    if args.doc:
        write_doc(args.doc, table, built, checks)
    done = len(wanted) if wanted else len(table)
    print("%d levels written to %s%s" % (done, args.out,
          "" if args.no_check else ", %d with faults" % failed))
    return 1 if failed or variety else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
