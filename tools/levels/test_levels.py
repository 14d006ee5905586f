#!/usr/bin/python3
# Tests of the level generator: the reach self-check on small boards whose answer is known, the
# map files it writes (the level file contract), and that the same table gives the same bytes.
#
#   /usr/bin/python3 tools/levels/test_levels.py

import os
import shutil
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import geometry as G       # noqa: E402
import kinds as K          # noqa: E402
import make_levels as M    # noqa: E402


def grid(text, palette="RBYG"):
    cells, open_cells, _ = M.parse_grid(text, K.parse_colours(palette), "test")
    assert not open_cells
    return cells


def faults(text, height=7):
    return G.check_level(grid(text), height)["faults"]


class ReachCheck(unittest.TestCase):
    def test_buried_and_open_keys(self):
        cases = [
            # (board, touched?)
            ("""R R R R K R R R R
                 B B B B B B B B .
                G G G G G G G G G""", False),
            # an open column under the key
            ("""R R R R K R R R R
                 B B B . . B B B .
                G G G . . G G G G""", True),
            # coins do not shield: a shot flies through them
            ("""R R R R K R R R R
                 B B B $ $ B B B .
                G G G $ $ G G G G""", True),
            # an edge column open along the wall
            ("""R R R R R R R R K
                 B B B B B B B B .
                G G G G G G G G .""", True),
        ]
        for board, touched in cases:
            with self.subTest(board=board):
                found = [f for f in faults(board) if "touches the key" in f]
                self.assertEqual(bool(found), touched, faults(board))

    def test_off_one_wall(self):
        # a pocket on the right open to a bank shot off the left wall, closed to straight shots
        board = """R R R R R R R R R
                    B B B B B B B K .
                   G G G G G G G G .
                    Y Y Y Y Y Y Y . ."""
        self.assertTrue(any("touches the key" in f for f in faults(board)))

    def test_one_shot_wins_are_found(self):
        # the key hangs only from one red group that the first shot can reach
        board = """. . . R R . . . .
                    . . . K . . . . .
                   . . . B B . . . ."""
        self.assertTrue(any("one shot wins" in f or "touches" in f for f in faults(board)))
        # a reachable bomb whose blast takes the key
        board = """R R B B K B B R R
                    G G Y Y Y Y G G .
                   R G Y Y @ Y Y G R"""
        self.assertTrue(any("bomb" in f for f in faults(board)))

    def test_contract_faults(self):
        self.assertTrue(any("keys" in f for f in faults("R R R R R R R R R")))
        two = grid("R R R R K R R R R")
        two[(0, 0)] = K.TWO_COLOUR
        self.assertTrue(any("kind 8" in f for f in G.check_level(two, 7)["faults"]))

    def test_bubbles_hang_from_the_ceiling(self):
        # a pair below a gap hangs from nothing; the fault names each of its cells
        board = grid("""R R R R K R R R R
                          B B . . . . B B .
                         G G . . Y . . G G
                          . . . Y . . . . .""")
        found = [f for f in G.check_level(board, 7)["faults"] if "hangs from nothing" in f]
        self.assertEqual(found, ["row 2 column 4 hangs from nothing (no path to the ceiling row)",
                                 "row 3 column 3 hangs from nothing (no path to the ceiling row)"])
        # joined to the ceiling through one neighbour is enough
        board[(1, 3)] = K.RED
        self.assertFalse([f for f in G.check_level(board, 7)["faults"] if "hangs from nothing" in f])

    def test_variety_of_the_run(self):
        # coins at 4 and 20 (away for 16 levels), boxes last at 60 (more than 14 before the end),
        # and levels 41 to 50 holding only those two
        families = {n: set() for n in range(1, 81)}
        for n in (4, 20, 34, 48, 62, 76):
            families[n].add("coin")
        for n in range(5, 61, 10):
            families[n].add("box")
        families[70].add("wood")        # first seen late: nothing to come back to yet
        faults = M.variety_faults(families)
        self.assertIn("coin: missing from levels 5 to 19 (back within 15 wanted)", faults)
        self.assertIn("box: last seen at level 55, more than 14 levels before the end", faults)
        self.assertTrue(any(f.startswith("levels 41 to 50 hold 2 kinds") for f in faults), faults)
        self.assertFalse(any(f.startswith("wood") for f in faults), faults)
        # the shipped table keeps the rule
        import tomllib
        with open(os.path.join(HERE, "levels.toml"), "rb") as f:
            table = tomllib.load(f)["level"]
        shipped = {e["n"]: {M.kind_family(k) for k in M.build_level(e)[0].values()} - {None} for e in table}
        self.assertEqual(M.variety_faults(shipped), [])

    def test_danger_line_in_the_opening(self):
        # the danger line of a map sits lower the more rows it has: eight rows of bubbles fit a
        # map of seven rows but cross the line of a map of four
        board = "\n".join(["R R R R K R R R R"] + ["B B B B B B B B B"] * 7)
        self.assertFalse(any("danger line" in f for f in faults(board, height=8)))
        self.assertTrue(any("danger line" in f for f in faults(board, height=4)))


class TableErrors(unittest.TestCase):
    def test_bad_layouts_name_level_and_row(self):
        cases = [
            ({"n": 3, "colours": "RB", "layout": "R R R\n"}, "level 3: row 0 has 3 cells"),
            ({"n": 4, "colours": "RB", "layout": "R R R R K R R R Q\n"}, "level 4: row 0 column 8"),
            ({"n": 5, "colours": "RX", "layout": "R R R R K R R R R\n"}, "level 5: 'colours'"),
            ({"n": 6, "colours": "RB", "layout": "B B B B B B B B B\nR R R R K R R R R\n",
              "stretch": [0, 1]},
             "level 6: stretch rows 0 and 1 hold the key"),
            ({"n": 7, "colours": "RB", "layout": "o o o o K o o o o\n", "fill": "zigzag"},
             "level 7: unknown fill"),
        ]
        for entry, message in cases:
            with self.subTest(message=message):
                with self.assertRaises(M.LevelError) as ctx:
                    M.build_level(entry)
                self.assertIn(message, str(ctx.exception))
                self.assertNotIn("\n", str(ctx.exception))


class MapFiles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dirs = [tempfile.mkdtemp(prefix="levels"), tempfile.mkdtemp(prefix="levels")]
        for d in cls.dirs:
            code = M.main(["--out", d, "--no-check", "--quiet"])
            assert code == 0, code

    def test_contract(self):
        for n in range(1, M.LEVEL_COUNT + 1):
            with self.subTest(level=n):
                root = ET.parse(os.path.join(self.dirs[0], "%d.tmx" % n)).getroot()
                self.assertEqual(root.get("width"), "9")
                ts = root.find("tileset")
                self.assertEqual((ts.get("firstgid"), ts.get("source")), ("1", "tiles.tsx"))
                layer = root.find("layer")
                self.assertEqual(layer.get("name"), "Layer")
                data = layer.find("data")
                self.assertEqual(data.get("encoding"), "csv")
                rows = [r for r in data.text.strip().split("\n")]
                self.assertEqual(len(rows), int(root.get("height")))
                ids = [int(v) for r in rows for v in r.strip().rstrip(",").split(",")]
                self.assertEqual(len(ids), 9 * len(rows))
                self.assertTrue(all(0 <= i <= 40 for i in ids))
                self.assertNotIn(K.TWO_COLOUR + 1, ids)
                self.assertEqual(ids.count(K.KEY + 1), 1)
        self.assertTrue(os.path.exists(os.path.join(self.dirs[0], "tiles.tsx")))

    @classmethod
    def tearDownClass(cls):
        for d in cls.dirs:
            shutil.rmtree(d, ignore_errors=True)

    def test_same_table_same_bytes(self):
        for n in range(1, M.LEVEL_COUNT + 1):
            a, b = (_read(os.path.join(d, "%d.tmx" % n)) for d in self.dirs)
            self.assertEqual(a, b, "level %d differs between two runs" % n)


def _read(path):
    with open(path, "rb") as f:
        return f.read()


if __name__ == "__main__":
    unittest.main()
