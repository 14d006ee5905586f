// Buttons: a MenuItem is a node a Menu can press; MenuItemImage shows a normal, a pressed and
// optionally a disabled picture. Pressing calls the item's callback with the item as sender.
#pragma once

#include "engine/scene/Node.h"

#include <functional>
#include <string>

namespace engine {

class Sprite;

class MenuItem : public Node {
public:
    using Callback = std::function<void(RefCounted* sender)>;

    void setCallback(Callback cb) { callback = std::move(cb); }
    virtual void activate();
    virtual void selected() { isSelectedFlag = true; }
    virtual void unselected() { isSelectedFlag = false; }
    bool isSelected() const { return isSelectedFlag; }
    virtual void setEnabled(bool on) { enabled = on; }
    bool isEnabled() const { return enabled; }
    // The item's touchable area in its parent's (the menu's) space.
    Rect rect() const { return getBoundingBox(); }

protected:
    MenuItem();
    ~MenuItem() override;
    bool initWithCallback(Callback cb);

private:
    Callback callback;
    bool enabled = true;
    bool isSelectedFlag = false;
};

class MenuItemImage final : public MenuItem {
public:
    // A pressed picture equal to the normal one is shown darkened and slightly smaller, so every
    // button answers a press visibly. Missing pictures give an empty (but pressable) item.
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const Callback& callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, const Callback& callback);

    void setNormalImage(const std::string& path);
    void setSelectedImage(const std::string& path);
    void setDisabledImage(const std::string& path);
    Sprite* getNormalImage() const { return normal; }
    Sprite* getSelectedImage() const { return pressed; }
    Sprite* getDisabledImage() const { return disabled; }
    const std::string& getNormalImagePath() const { return normalPath; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;

private:
    MenuItemImage() = default;
    void replaceSprite(Sprite*& slot, const std::string& path, int z);
    void updateImages();

    Sprite* normal = nullptr; // children of the item
    Sprite* pressed = nullptr;
    Sprite* disabled = nullptr;
    std::string normalPath, pressedPath;
};

} // namespace engine
