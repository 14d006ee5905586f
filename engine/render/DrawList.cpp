// A frame's recorded drawing, and where two frames differ.
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

static_assert(sizeof(DrawVertex) == 20, "DrawVertex must keep SDL_Vertex's layout, without padding");

// FNV-1a over a value's bytes.
class Hasher {
public:
    template <class T>
    void add(const T& value)
    {
        addBytes(&value, sizeof value);
    }
    void addBytes(const void* data, size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            h ^= p[i];
            h *= 0x100000001b3ull;
        }
    }
    void addRect(const PixelRect& r)
    {
        add(r.x);
        add(r.y);
        add(r.w);
        add(r.h);
    }
    uint64_t get() const { return h; }

private:
    uint64_t h = 0xcbf29ce484222325ull;
};

// How far ahead the comparison looks for a command that moved in the list (one added or taken
// out before it).
constexpr size_t kLookAhead = 16;

// The cost, in pixels, of drawing one more rectangle: merging two rectangles pays when their
// union is not bigger than the two by more than this.
constexpr long kRectCost = 4096;

} // namespace

void DrawList::reset(const Color4B& clear, const PixelRect& s)
{
    clearColor = clear;
    screen = s;
    commands.clear();
    vertices.clear();
    indices.clear();
}

void DrawList::add(DrawCommand c, const DrawVertex* v, size_t vertexCount, const int* ix, size_t indexCount,
                   bool keepEmpty)
{
    PixelRect bounds = c.bounds.intersection(screen);
    if (c.clipped) bounds = bounds.intersection(c.clip);
    if (bounds.isEmpty() && !keepEmpty) return;
    c.bounds = bounds;
    Hasher h;
    h.add(c.kind);
    h.add(c.blend);
    h.add(c.clipped);
    h.add(c.smooth);
    h.add(c.flip);
    h.add(c.color.r);
    h.add(c.color.g);
    h.add(c.color.b);
    h.add(c.color.a);
    h.add(c.textureSerial);
    if (c.clipped) h.addRect(c.clip);
    h.addRect(c.source);
    h.addRect(c.target);
    if (c.kind == DrawCommand::Kind::Geometry) {
        c.firstVertex = static_cast<uint32_t>(vertices.size());
        c.vertexCount = static_cast<uint32_t>(vertexCount);
        c.firstIndex = static_cast<uint32_t>(indices.size());
        c.indexCount = static_cast<uint32_t>(indexCount);
        vertices.insert(vertices.end(), v, v + vertexCount);
        indices.insert(indices.end(), ix, ix + indexCount);
        h.addBytes(v, vertexCount * sizeof(DrawVertex));
        h.addBytes(ix, indexCount * sizeof(int));
    } else {
        c.firstVertex = c.vertexCount = c.firstIndex = c.indexCount = 0;
    }
    c.hash = h.get();
    commands.push_back(c);
}

bool DrawList::same(size_t i, const DrawList& other, size_t j) const
{
    const DrawCommand& a = commands[i];
    const DrawCommand& b = other.commands[j];
    if (a.hash != b.hash || a.kind != b.kind || a.blend != b.blend || a.clipped != b.clipped || a.smooth != b.smooth ||
        a.flip != b.flip || !(a.color == b.color) || a.textureSerial != b.textureSerial)
        return false;
    if (a.clipped && !(a.clip == b.clip)) return false;
    if (!(a.source == b.source) || !(a.target == b.target) || !(a.bounds == b.bounds)) return false;
    if (a.kind != DrawCommand::Kind::Geometry) return true;
    return a.vertexCount == b.vertexCount && a.indexCount == b.indexCount &&
           std::memcmp(verticesOf(a), other.verticesOf(b), a.vertexCount * sizeof(DrawVertex)) == 0 &&
           std::memcmp(indicesOf(a), other.indicesOf(b), a.indexCount * sizeof(int)) == 0;
}

bool DrawList::sameAs(const DrawList& other) const
{
    if (!(clearColor == other.clearColor) || !(screen == other.screen) || commands.size() != other.commands.size())
        return false;
    for (size_t i = 0; i < commands.size(); ++i)
        if (!same(i, other, i)) return false;
    return true;
}

std::vector<PixelRect> DrawList::damage(const DrawList& before, const DrawList& after, size_t maxRects)
{
    std::vector<PixelRect> rects;
    if (!(before.screen == after.screen) || !(before.clearColor == after.clearColor)) {
        rects.push_back(after.screen);
        return rects;
    }
    // A pixel that no unmatched command touches is drawn by the same commands, in the same order,
    // in both frames (matches never cross), so it comes out the same.
    const size_t nb = before.size(), na = after.size();
    size_t prefix = 0;
    while (prefix < nb && prefix < na && before.same(prefix, after, prefix)) ++prefix;
    size_t suffix = 0;
    while (suffix < nb - prefix && suffix < na - prefix && before.same(nb - 1 - suffix, after, na - 1 - suffix))
        ++suffix;
    const size_t endB = nb - suffix, endA = na - suffix;
    size_t i = prefix, j = prefix;
    auto lost = [&](size_t k) { rects.push_back(before.commands[k].bounds); };
    auto gained = [&](size_t k) { rects.push_back(after.commands[k].bounds); };
    while (i < endB && j < endA) {
        if (before.same(i, after, j)) {
            ++i;
            ++j;
            continue;
        }
        // Is before[i] a little further on in `after` (commands came in ahead of it), or after[j]
        // a little further on in `before` (commands went)? Take the nearer; else both changed.
        size_t ahead = 0, back = 0;
        for (size_t k = 1; k <= kLookAhead && j + k < endA; ++k)
            if (before.same(i, after, j + k)) {
                ahead = k;
                break;
            }
        for (size_t k = 1; k <= kLookAhead && i + k < endB; ++k)
            if (before.same(i + k, after, j)) {
                back = k;
                break;
            }
        if (ahead > 0 && (back == 0 || ahead <= back)) {
            for (size_t k = 0; k < ahead; ++k) gained(j + k);
            j += ahead;
        } else if (back > 0) {
            for (size_t k = 0; k < back; ++k) lost(i + k);
            i += back;
        } else {
            lost(i++);
            gained(j++);
        }
    }
    for (; i < endB; ++i) lost(i);
    for (; j < endA; ++j) gained(j);
    mergeRects(rects, after.screen, maxRects);
    return rects;
}

void DrawList::mergeRects(std::vector<PixelRect>& rects, const PixelRect& screen, size_t maxRects)
{
    std::vector<PixelRect> kept;
    kept.reserve(rects.size());
    for (const PixelRect& r : rects) {
        const PixelRect c = r.intersection(screen);
        if (!c.isEmpty()) kept.push_back(c);
    }
    rects.swap(kept);
    if (rects.empty()) return;
    maxRects = std::max<size_t>(1, maxRects);

    if (rects.size() > 48) {
        // Many small changes: mark the 16-pixel tiles they touch and take runs of tiles per row,
        // then join runs of the same span in rows one below the other.
        constexpr int kTile = 16;
        const int cols = (screen.w + kTile - 1) / kTile, rows = (screen.h + kTile - 1) / kTile;
        std::vector<unsigned char> marked(static_cast<size_t>(cols) * static_cast<size_t>(rows), 0);
        for (const PixelRect& r : rects) {
            const int c0 = (r.x - screen.x) / kTile, c1 = (r.right() - 1 - screen.x) / kTile;
            const int r0 = (r.y - screen.y) / kTile, r1 = (r.bottom() - 1 - screen.y) / kTile;
            for (int y = r0; y <= r1; ++y)
                for (int x = c0; x <= c1; ++x) marked[static_cast<size_t>(y * cols + x)] = 1;
        }
        std::vector<PixelRect> runs, open;
        for (int y = 0; y < rows; ++y) {
            std::vector<PixelRect> row;
            for (int x = 0; x < cols;) {
                if (!marked[static_cast<size_t>(y * cols + x)]) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < cols && marked[static_cast<size_t>(y * cols + x)]) ++x;
                row.push_back({screen.x + start * kTile, screen.y + y * kTile, (x - start) * kTile, kTile});
            }
            std::vector<PixelRect> stillOpen;
            for (PixelRect& r : row) {
                auto same = std::find_if(open.begin(), open.end(), [&](const PixelRect& o) {
                    return o.x == r.x && o.w == r.w && o.bottom() == r.y;
                });
                if (same != open.end()) {
                    r = {same->x, same->y, same->w, same->h + kTile};
                    open.erase(same);
                }
                stillOpen.push_back(r);
            }
            runs.insert(runs.end(), open.begin(), open.end()); // not continued in this row
            open.swap(stillOpen);
        }
        runs.insert(runs.end(), open.begin(), open.end());
        rects.clear();
        for (const PixelRect& r : runs) rects.push_back(r.intersection(screen));
        if (rects.size() > 48) {
            PixelRect all;
            for (const PixelRect& r : rects) all = all.united(r);
            rects.assign(1, all);
        }
    }

    // Join pairs whose union costs little more than the two apart.
    for (bool joined = true; joined && rects.size() > 1;) {
        joined = false;
        for (size_t a = 0; a < rects.size() && !joined; ++a)
            for (size_t b = a + 1; b < rects.size(); ++b) {
                const PixelRect u = rects[a].united(rects[b]);
                if (u.area() <= rects[a].area() + rects[b].area() + kRectCost) {
                    rects[a] = u;
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(b));
                    joined = true;
                    break;
                }
            }
    }
    // Still too many: join the pair that grows least, until few enough.
    while (rects.size() > maxRects) {
        size_t bestA = 0, bestB = 1;
        long bestGrowth = -1;
        for (size_t a = 0; a < rects.size(); ++a)
            for (size_t b = a + 1; b < rects.size(); ++b) {
                const long growth = rects[a].united(rects[b]).area() - rects[a].area() - rects[b].area();
                if (bestGrowth < 0 || growth < bestGrowth) {
                    bestGrowth = growth;
                    bestA = a;
                    bestB = b;
                }
            }
        rects[bestA] = rects[bestA].united(rects[bestB]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestB));
    }
    // Mostly changed: one pass over the whole screen is cheaper than many over most of it.
    long total = 0;
    for (const PixelRect& r : rects) total += r.area();
    if (total * 10 >= screen.area() * 7) rects.assign(1, screen);
}

} // namespace engine
