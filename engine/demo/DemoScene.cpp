// The engine's demo scene.
#include "engine/demo/DemoScene.h"

#include "engine/actions/IntervalActions.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/AssetFiles.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// A square picture of one colour with a slightly darker rim, made once and cached.
Texture2D* squareTexture(int size, const Color4B& c)
{
    // Size and colour make up the key, so asking again for the same square returns the cached
    // texture without painting it again.
    const std::string key = "demo/square-" + std::to_string(size) + "-" + std::to_string(c.r) + "-" +
                            std::to_string(c.g) + "-" + std::to_string(c.b);
    TextureCache* cache = FrameLoop::getInstance()->getTextureCache();
    if (Texture2D* t = cache->getTextureForKey(key)) return t;
    // Four bytes per pixel, row by row: a size of 60 needs 14400 bytes.
    std::vector<uint8_t> px(static_cast<size_t>(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The rim is two pixels wide on each side, so even the 10 pixel square keeps a 6 x 6
            // middle in the full colour.
            const bool rim = x < 2 || y < 2 || x >= size - 2 || y >= size - 2;
            uint8_t* p = &px[static_cast<size_t>((y * size + x) * 4)];
            // The product is computed as int, so 230 * 3 = 690 does not wrap before the division
            // brings it down to 172.
            p[0] = rim ? c.r * 3 / 4 : c.r;
            p[1] = rim ? c.g * 3 / 4 : c.g;
            p[2] = rim ? c.b * 3 / 4 : c.b;
            p[3] = c.a;
        }
    }
    return cache->addRGBA(key, size, size, px.data());
}

// A 300 x 24 bar with a light top edge.
Texture2D* barTexture(const Color4B& c)
{
    // The size is the same for each bar, so the colour alone tells them apart.
    const std::string key = "demo/bar-" + std::to_string(c.r) + "-" + std::to_string(c.g) + "-" + std::to_string(c.b);
    TextureCache* cache = FrameLoop::getInstance()->getTextureCache();
    if (Texture2D* t = cache->getTextureForKey(key)) return t;
    constexpr int w = 300, h = 24;
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        // Rows 0 to 5 are brightened by a quarter. Below them the shade falls evenly, from 0.95 in
        // row 6 to about 0.81 in row 23.
        const float shade = y < 6 ? 1.25f : 1.0f - 0.2f * static_cast<float>(y) / h;
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
            // Brightening can pass the top of a byte: 220 * 1.25 is 275, which is held at 255
            // before the cast.
            p[0] = static_cast<uint8_t>(std::min(255.0f, c.r * shade));
            p[1] = static_cast<uint8_t>(std::min(255.0f, c.g * shade));
            p[2] = static_cast<uint8_t>(std::min(255.0f, c.b * shade));
            p[3] = c.a;
        }
    }
    return cache->addRGBA(key, w, h, px.data());
}

// Adds a coloured square to the parent, with `at` in the parent's own coordinates, and returns it
// so that the caller can go on to turn, scale or tint it.
Sprite* square(Node* parent, int size, const Color4B& c, const Vec2& at, int z = 0)
{
    Sprite* s = Sprite::createWithTexture(squareTexture(size, c));
    s->setPosition(at);
    parent->addChild(s, z);
    return s;
}

// A soft round dot for the particles.
Texture2D* dotTexture()
{
    TextureCache* cache = FrameLoop::getInstance()->getTextureCache();
    if (Texture2D* t = cache->getTextureForKey("demo/dot")) return t;
    constexpr int n = 32;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Measures from pixel centres, scaled so that the edge of the picture is at 1. Columns
            // 15 and 16 give -0.03125 and 0.03125, which keeps the dot symmetrical.
            const float dx = (x + 0.5f - n / 2.0f) / (n / 2.0f), dy = (y + 0.5f - n / 2.0f) / (n / 2.0f);
            // Opacity falls from the middle to nothing at radius 1. The corners lie about 1.37
            // away and would go negative without the clamp.
            const float a = std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy));
            uint8_t* p = &px[static_cast<size_t>((y * n + x) * 4)];
            // Plain white, so that the colour comes from the particle and the dot adds only its
            // shape.
            p[0] = p[1] = p[2] = 255;
            // Squaring softens the edge: halfway out, where a is 0.5, the alpha is 63 rather than
            // 127.
            p[3] = static_cast<uint8_t>(a * a * 255);
        }
    }
    return cache->addRGBA("demo/dot", n, n, px.data());
}

// Builds the emitter settings in code, so the demo needs no particle file. Whole numbers are
// stored as doubles too, because the table has a single value type. Between the start and finish
// entries a spark shrinks from 26 to 6 and fades from 0.9 to 0.
ValueMap sparkTemplate()
{
    ValueMap t;
    const std::pair<const char*, double> keys[] = {{"maxParticles", 120},     {"duration", -1},
                                                   {"particleLifespan", 1.2}, {"particleLifespanVariance", 0.3},
                                                   {"emitterType", 0},        {"speed", 70},
                                                   {"speedVariance", 30},     {"angle", 90},
                                                   {"angleVariance", 40},     {"gravityy", -60},
                                                   {"startParticleSize", 26}, {"finishParticleSize", 6},
                                                   {"startColorRed", 1.0},    {"startColorGreen", 0.7},
                                                   {"startColorBlue", 0.2},   {"startColorAlpha", 0.9},
                                                   {"finishColorRed", 1.0},   {"finishColorGreen", 0.2},
                                                   {"finishColorBlue", 0.1},  {"finishColorAlpha", 0.0},
                                                   {"blendFuncSource", 770},  {"blendFuncDestination", 1}};
    for (const auto& [key, value] : keys) t[key] = Value(value);
    return t;
}

// Twenty striped rows in a clipped, scrollable list.
class DemoList final : public Node, public TableViewDataSource, public TableViewDelegate {
public:
    // The list is the table's parent, its data source and its delegate at once, so the table calls
    // back into this same object. The source and fill order are in place before reloadData asks
    // for the rows.
    static DemoList* create()
    {
        auto* list = new DemoList();
        list->autorelease();
        TableView* table = TableView::create(list, kListView.size);
        table->setPosition(kListView.origin);
        table->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
        table->setDelegate(list);
        list->addChild(table);
        table->reloadData();
        // 20 * 40 repeats the row count and row height returned below, so the three must change
        // together. View height minus 800 lines the top of the rows up with the top of the view;
        // the extra 30 pushes most of the first row out, which puts the clipping on show.
        table->setContentOffset({0, kListView.size.height - 20 * 40 + 30});
        return list;
    }
    ssize_t numberOfCellsInTableView(TableView*) override { return 20; }
    Size tableCellSizeForIndex(TableView*, ssize_t) override { return {kListView.size.width, 40}; }
    TableViewCell* tableCellAtIndex(TableView*, ssize_t idx) override
    {
        // Makes a new cell on every call rather than asking the table for a used one, so no old
        // contents have to be cleared.
        TableViewCell* cell = TableViewCell::create();
        const bool odd = idx % 2 != 0;
        // The stripe is 38 high in a row of 40, which leaves a gap of 2 between neighbours.
        cell->addChild(FilledLayer::create(odd ? Color4B{230, 120, 60, 255} : Color4B{250, 200, 80, 255},
                                           kListView.size.width, 38));
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override
    {
        // Dims the touched row and brings it back within 0.2 seconds. The second step names full
        // opacity outright, so the row ends there whatever it started from.
        cell->runAction(Sequence::create({FadeTo::create(0.1f, 120), FadeTo::create(0.1f, 255)}));
    }

private:
    DemoList() = default;
    static constexpr Rect kListView = DemoScene::kListView;
};

} // namespace

// Lays everything out at fixed coordinates, except for the background, which takes the visible
// size. Parts that need asset files are left out when those files are absent, so the rest of the
// scene still appears.
Scene* DemoScene::createScene()
{
    Scene* scene = Scene::create();
    const Rect visible = FrameLoop::getInstance()->getVisibleRect();
    // The lowest z of the scene's direct children, so the background stays behind all of them.
    scene->addChild(FilledLayer::create(kBackground, visible.size.width, visible.size.height), -10);

    // Anchors, rotation, nesting.
    square(scene, 60, {230, 60, 60, 255}, Probe::redSquareCentre);
    Sprite* anchored = square(scene, 40, {250, 210, 40, 255}, {150, 540});
    // Puts the square's corner instead of its centre on the position, so it covers x 150 to 190
    // and y 540 to 580.
    anchored->setAnchorPoint({0, 0});
    Sprite* diamond = square(scene, 50, {220, 70, 200, 255}, {300, 600});
    diamond->setRotation(45);
    Sprite* parent = square(scene, 40, {60, 200, 220, 255}, {400, 600});
    // The child added below inherits this scale, so its 10 pixel square is drawn 20 wide, and it
    // also follows the parent's turning.
    parent->setScale(2);
    Sprite* child = square(parent, 10, {250, 140, 30, 255}, {30, 30});
    child->setRotation(20);

    // Opacity, tint, z-order.
    Sprite* faded = square(scene, 60, {255, 255, 255, 255}, Probe::fadedCentre);
    faded->setOpacity(128);
    Sprite* tinted = square(scene, 60, {255, 255, 255, 255}, Probe::tintedCentre);
    // The tint multiplies the white picture: the middle becomes pure green and the rim, 191 in the
    // texture, stays a darker green.
    tinted->setColor({0, 255, 0});
    // The two squares are 60 wide with centres 30 apart, so they overlap from x 330 to 360, where
    // the z values decide which one shows.
    square(scene, 60, {60, 90, 240, 255}, {330, 480}, 2); // added first, drawn in front
    square(scene, 60, {230, 60, 60, 255}, {360, 480}, 1);

    // A bar at 37 %, filling from the left, over a dim track.
    Sprite* track = Sprite::createWithTexture(barTexture({60, 70, 100, 255}));
    track->setPosition(180, 400);
    scene->addChild(track);
    // Uses the same picture size and position as the track, so the unfilled part shows the track
    // behind it.
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(barTexture({80, 220, 90, 255})));
    // The midpoint fixes the left edge and the change rate lets only the width grow: 37 % of 300
    // shows 111 pixels at full height.
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(37);
    bar->setPosition(180, 400);
    scene->addChild(bar);

    // Text.
    AssetFiles& files = AssetFiles::getInstance();
    if (files.isFileExist("Help/info.fnt")) {
        Label* title = Label::createWithBMFont("Help/info.fnt", "Orb Volley engine demo", TextAlignment::Center);
        title->setPosition(240, 690);
        scene->addChild(title);
        // The last argument is the line width: this text breaks at 220, while the title above
        // gives none.
        Label* wrapped = Label::createWithBMFont("Help/info.fnt",
                                                 "Bitmap text wraps at its line width and keeps its alignment.",
                                                 TextAlignment::Center, 220);
        wrapped->setPosition(170, 320);
        scene->addChild(wrapped);
    }
    if (files.isFileExist("SelectLevel/scoreFnt.png")) {
        // Each character is a cell of 12 x 19, counted from ',' as the first one. By character
        // code '0' is then cell 4 and '1' cell 5.
        Label* digits = Label::createWithCharMap("SelectLevel/scoreFnt.png", 12, 19, ',');
        digits->setString("1234,567");
        digits->setPosition(240, 650);
        scene->addChild(digits);
    }

    // A button that pulses when pressed.
    if (files.isFileExist("buttom/Btn_Play.png")) {
        // Both states use the same picture, so the pulse is what shows the press.
        MenuItemImage* play = MenuItemImage::create(
            "buttom/Btn_Play.png", "buttom/Btn_Play.png", [](RefCounted* sender) {
                // The callback gets the pressed item as its base type; the cast relies on that
                // sender being a Node.
                static_cast<Node*>(sender)->runAction(
                    Sequence::create({ScaleTo::create(0.1f, 1.15f), ScaleTo::create(0.1f, 1.0f)}));
            });
        // The item sits at the menu's own origin, so the menu's position alone decides where the
        // button appears.
        play->setPosition(0, 0);
        play->setScale(0.6f);
        Menu* menu = Menu::create({play});
        menu->setPosition(240, 90);
        scene->addChild(menu, 5);
    }

    // Particles: a steady fountain of additive sparks.
    if (ParticleSystem* sparks = ParticleSystem::create(sparkTemplate())) {
        Texture2D* dot = dotTexture();
        // The rectangle must match the 32 x 32 size that dotTexture paints.
        sparks->setDisplayFrame(SpriteFrame::create(dot, Rect(0, 0, 32, 32)));
        sparks->setPosition(Probe::particlesCentre);
        // A fixed seed lets the random spread start from the same point on each run.
        sparks->setRandomSeed(7);
        scene->addChild(sparks, 3);
    }

    // A clipped list that can be dragged.
    scene->addChild(DemoList::create(), 2);

    // Something alive: the nested pair turns slowly.
    parent->runAction(RepeatForever::create(Sequence::create({RotateBy::create(2, 10), RotateBy::create(2, -10)})));
    return scene;
}

} // namespace engine
