// Whether what is on screen may have changed since the frame loop last drew it. Everything that
// changes a drawn picture says so here: a node's transform, opacity, colour, visibility, children
// or order, a sprite's texture or frame, a label's text, a progress bar, a running action or a
// particle system, a scene change or a fade. A frame that finds the flag clear draws and presents
// nothing; the frame loop clears it after each frame it draws.
#pragma once

namespace engine {

class DamageTracker final {
public:
    static void markDirty() { dirty = true; }
    static bool isDirty() { return dirty; }
    // The frame loop, after drawing a frame.
    static void clear() { dirty = false; }

private:
    // A fresh program has drawn nothing yet.
    static inline bool dirty = true;
};

} // namespace engine
