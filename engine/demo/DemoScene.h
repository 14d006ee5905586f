// The engine's demo scene: one screen that exercises nested, rotated, scaled, faded and tinted
// sprites, a bitmap label, a character-map label, a bar progress timer at 37 %, particles, a
// scrolling clipped list and a menu. The desktop program shows it until a game takes over, and a
// test renders it to check the drawing pipeline pixel by pixel.
#pragma once

#include "engine/math/Geometry.h"

namespace engine {

class Scene;

class DemoScene final {
public:
    // Landmarks whose pixels the drawing test checks, in design units.
    struct Probe {
        static constexpr Vec2 redSquareCentre{90, 600};      // unrotated, anchor centre, 60 x 60
        static constexpr Vec2 belowLeftOfAnchored{148, 538}; // just outside a bottom-left-anchored square at (150, 540)
        static constexpr Vec2 insideAnchored{160, 550};
        static constexpr Vec2 rotatedTip{330, 600};       // only covered if the diamond is rotated 45 degrees
        static constexpr Vec2 rotatedCorner{322, 622};    // covered by the unrotated square's corner, not the diamond's
        static constexpr Vec2 nestedChild{420, 620};      // a child placed by its scaled parent
        static constexpr Vec2 fadedCentre{90, 480};       // white at half opacity over the background
        static constexpr Vec2 tintedCentre{210, 480};     // white tinted green
        static constexpr Vec2 frontOverlap{345, 480};     // two squares overlap: the higher z-order shows
        static constexpr Vec2 progressFilled{60, 400};    // inside the first 37 % of the bar
        static constexpr Vec2 progressEmpty{200, 400};    // beyond it
        static constexpr Vec2 listInside{400, 260};       // inside the clipped list (340..460 x 190..330)
        static constexpr Vec2 listClippedAbove{400, 345}; // rows continue here, but are clipped
        static constexpr Vec2 particlesCentre{110, 170};  // a steady glow of particles
    };
    static constexpr Color4B kBackground{24, 30, 58, 255};
    static constexpr Rect kListView{340, 190, 120, 140};

    // Builds the scene with textures drawn in code, plus the assets named below when they exist
    // (the font "Help/info.fnt", the strip "SelectLevel/scoreFnt.png", the button picture
    // "buttom/Btn_Play.png").
    static Scene* createScene();
};

} // namespace engine
