// Buttons.
#include "engine/ui/MenuItem.h"

#include "engine/sprites/Sprite.h"

namespace engine {

// Lets buttons swap pictures as their state changes and run a callback when activated. A picture
// item keeps up to three child sprites, and state changes and picture changes alike end in one
// function that recomputes which sprite is visible. Paths are remembered beside the sprites
// because the pressed look depends on whether both paths are equal.
MenuItem::MenuItem() = default;
MenuItem::~MenuItem() = default;

bool MenuItem::initWithCallback(Callback cb)
{
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    callback = std::move(cb);
    return true;
}

void MenuItem::activate()
{
    // A disabled item, or one without a callback, ignores activation silently.
    if (!enabled || !callback) return;
    // Keep ourselves alive: the callback may remove the menu (and us) from the scene.
    RefPtr<MenuItem> keep(this);
    // Running a copy lets the callback call setCallback on this item without destroying the
    // function that is still executing.
    Callback cb = callback;
    cb(this);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const Callback& callback)
{
    return create(normalImage, selectedImage, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, const Callback& callback)
{
    auto* item = new MenuItemImage();
    item->autorelease();
    item->initWithCallback(callback);
    item->setNormalImage(normalImage);
    item->setSelectedImage(selectedImage);
    // The disabled picture is optional: with an empty path the slot stays null and the normal
    // picture stands in.
    if (!disabledImage.empty()) item->setDisabledImage(disabledImage);
    return item;
}

void MenuItemImage::replaceSprite(Sprite*& slot, const std::string& path, int z)
{
    // The old sprite has to go before the slot is overwritten, or it would stay a child with
    // nothing left to hide it.
    if (slot) removeChild(slot, true);
    slot = nullptr;
    if (path.empty()) return;
    slot = Sprite::create(path);
    slot->setAnchorPoint({0, 0});
    addChild(slot, z);
}

void MenuItemImage::setNormalImage(const std::string& path)
{
    normalPath = path;
    replaceSprite(normal, path, 0);
    if (normal) setContentSize(normal->getContentSize());
    // A pressed picture set earlier was styled against the old normal path, so it is rebuilt when
    // the new path matches it.
    if (pressedPath == normalPath && !pressedPath.empty()) setSelectedImage(pressedPath);
    updateImages();
}

void MenuItemImage::setSelectedImage(const std::string& path)
{
    pressedPath = path;
    replaceSprite(pressed, path, 0);
    if (pressed && path == normalPath) {
        // Same picture: press it in.
        const Size s = pressed->getContentSize();
        pressed->setColor({200, 200, 200});
        // Centring makes the shrink even on all sides: a 100x40 picture sits at (50, 20) and is
        // drawn 94x37.6, leaving 3 units left and right.
        pressed->setAnchorPoint({0.5f, 0.5f});
        pressed->setPosition(s.width / 2, s.height / 2);
        pressed->setScale(0.94f);
    }
    updateImages();
}

void MenuItemImage::setDisabledImage(const std::string& path)
{
    replaceSprite(disabled, path, 0);
    updateImages();
}

void MenuItemImage::selected()
{
    MenuItem::selected();
    updateImages();
}

void MenuItemImage::unselected()
{
    MenuItem::unselected();
    updateImages();
}

void MenuItemImage::setEnabled(bool on)
{
    MenuItem::setEnabled(on);
    updateImages();
}

void MenuItemImage::updateImages()
{
    // Each special state needs its own sprite to count, so an item lacking that picture falls back
    // to the normal one.
    const bool showDisabled = !isEnabled() && disabled;
    const bool showPressed = isEnabled() && isSelected() && pressed;
    if (normal) normal->setVisible(!showDisabled && !showPressed);
    if (pressed) pressed->setVisible(showPressed);
    if (disabled) disabled->setVisible(showDisabled);
}

} // namespace engine
