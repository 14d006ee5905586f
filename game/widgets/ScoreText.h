// The number that floats up from a scoring bubble, wobbles a little, fades and removes itself.
#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Label;
}

class ScoreText final : public engine::Node {
public:
    // Autoreleased, or null when the node cannot be made.
    static ScoreText* create(int n);
    // Makes the label (reading ".n" until setScore is called), centred, at scale 0.5.
    bool init(int n);
    using engine::Node::init;

    // Shows "n" and remembers n.
    void setScore(int n);
    int getScore() const { return score; }
    // Fades in and rises 40 units in 1.0 s, then fades out rising 20 more in 0.5 s, then goes.
    void runSpriteAction();
    // Removes this ScoreText from its parent.
    void spriteRunActionCallBack(engine::Node* node);

    engine::Label* getLabel() const { return label; }

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    ScoreText() = default;

    engine::Label* label = nullptr; // the only child
    int score = 0;                  // the value last given to setScore
};
