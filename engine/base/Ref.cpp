// Intrusive reference counting and the autorelease pool.
#include "engine/base/Ref.h"

#include <cassert>

namespace engine {

void Ref::release()
{
    assert(refs > 0);
    if (--refs == 0) delete this;
}

Ref* Ref::autorelease()
{
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance()
{
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain()
{
    // Releasing may delete objects whose destructors autorelease more; take the list first.
    while (!objects.empty()) {
        std::vector<Ref*> batch;
        batch.swap(objects);
        for (Ref* object : batch) object->release();
    }
}

} // namespace engine
