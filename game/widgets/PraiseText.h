// A praise word (Excellent, Good, Great, Nice) or the Ready / Go words: made once with the board,
// hidden, and replayed each time the word is earned. It pops up, grows, drifts and fades in 1.7 s.
#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

class PraiseText final : public engine::Node {
public:
    // Kinds: 0 Excellent, 1 Good, 2 Great, 3 Nice, 4 Ready, 5 Go; any other kind gives an empty node.
    static PraiseText* create(int kind);
    bool init(int kind);
    using engine::Node::init;

    // One run of the word, rising 100 units (praise words) ...
    void spriteRunAction();
    // ... or sinking 100 units (Ready and Go). A new run restarts from the home position (0, 0)
    // without stopping a run still under way.
    void spriteRunActionDown();
    // Hides the word again (opacity 0, scale 0); the node stays for the next run.
    void spriteRunActionCallBack(engine::Node* node);

    // The word picture, or null for a kind outside 0 to 5.
    engine::Sprite* getSprite() const { return sprite; }
    // The picture of a kind, or an empty string for a kind outside 0 to 5.
    static const char* imageForKind(int kind);

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    PraiseText() = default;
    void runWord(float riseY);

    engine::Sprite* sprite = nullptr; // the only child, at z-order 6
};
