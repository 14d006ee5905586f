# Grid rules the level tools reason with: the six neighbours of a cell, what hangs from the
# ceiling row, colour groups, bomb blasts and laser sweeps. Cells are (row, column) pairs; a grid
# is a dict from cell to kind.

import kinds as K

COLUMNS = 9


def neighbours(r, c):
    """The neighbour cells of (r, c) in link order; odd rows sit half a bubble to the right."""
    p = c if r % 2 else c - 1
    out = []
    if r > 0 and p >= 0:
        out.append((r - 1, p))
    if r > 0 and p + 1 <= 8:
        out.append((r - 1, p + 1))
    if c >= 1:
        out.append((r, c - 1))
    if c <= 7:
        out.append((r, c + 1))
    if p >= 0:
        out.append((r + 1, p))
    if p + 1 <= 8:
        out.append((r + 1, p + 1))
    return out


def hanging(grid):
    """The cells that hang from the ceiling row through other bubbles."""
    seen = {cell for cell in grid if cell[0] == 0}
    todo = list(seen)
    while todo:
        r, c = todo.pop()
        for n in neighbours(r, c):
            if n in grid and n not in seen:
                seen.add(n)
                todo.append(n)
    return seen


def loose(grid):
    """Cells that would fall: bubbles not hanging from the ceiling row."""
    hold = hanging(grid)
    return {cell for cell in grid if cell not in hold}


def colour_group(grid, start, colour):
    """Bubbles joined to `start` through bubbles of `colour` or rainbows (start included)."""
    group = {start}
    todo = [start]
    while todo:
        cell = todo.pop()
        for n in neighbours(*cell):
            if n in group or n not in grid:
                continue
            k = grid[n]
            if k == colour or k == K.RAINBOW:
                group.add(n)
                todo.append(n)
    return group


def blast_cells(grid, centre):
    """Bubbles a bomb or fire blast centred on `centre` takes: a diamond of radius 2 in row and
    column numbers; stone, iron and diamond walls stay."""
    r0, c0 = centre
    out = []
    for (r, c), k in grid.items():
        if abs(r - r0) + abs(c - c0) <= 2 and k not in K.BLAST_PROOF:
            out.append((r, c))
    return out


def sweep_cells(grid, laser):
    """Bubbles a laser at `laser` sweeps: its own row and every row below it, to the laser's
    side; an iron or diamond wall in the laser's own row ends that row's scan."""
    r0, c0 = laser
    left = grid[laser] == K.LASER_LEFT
    last = max((r for r, _ in grid), default=r0)
    out = []
    for r in range(r0, last + 1):
        cols = range(0, c0 + 1) if left else range(c0, COLUMNS)
        for c in cols:
            k = grid.get((r, c))
            if k is None:
                continue
            if r == r0 and k in (K.IRON, K.DIAMOND):
                break
            out.append((r, c))
    return out


def remove_and_drop(grid, removed):
    """Removes `removed` from a copy of the grid, lets loose bubbles fall (a falling bomb or fire
    bubble blasts where it hung, a falling laser fires) and returns (new grid, set of every cell
    that left the board)."""
    g = dict(grid)
    gone = set()
    pending = list(removed)
    while pending:
        for cell in pending:
            if cell in g:
                del g[cell]
                gone.add(cell)
        pending = []
        falling = loose(g)
        extra = []
        for cell in falling:
            k = g[cell]
            if k in (K.BOMB, K.FIRE):
                extra.extend(blast_cells(g, cell))
            elif k in (K.LASER_LEFT, K.LASER_RIGHT):
                extra.extend(sweep_cells(g, cell))
        for cell in falling:
            del g[cell]
            gone.add(cell)
        pending = [c for c in extra if c in g]
    return g, gone


def key_cells(grid):
    return [cell for cell, k in grid.items() if k == K.KEY]


def cover_depth(grid, key):
    """Layers of bubbles between `key` and the open space below the board: 0 when the key
    borders it, 1 when one ring of bubbles covers it, and so on."""
    bottom = max(r for r, _ in grid) + 2
    outside = {(bottom, c) for c in range(COLUMNS)}
    todo = list(outside)
    while todo:
        cell = todo.pop()
        for n in neighbours(*cell):
            if n[0] < 0 or n[0] > bottom or n in grid or n in outside:
                continue
            outside.add(n)
            todo.append(n)
    depth, frontier, seen = 0, [key], {key}
    while frontier:
        if any(n in outside for cell in frontier for n in neighbours(*cell)):
            return depth
        depth += 1
        nxt = []
        for cell in frontier:
            for n in neighbours(*cell):
                if n in grid and n not in seen:
                    seen.add(n)
                    nxt.append(n)
        frontier = nxt
    return depth
