// Intrusive reference counting and the autorelease pool.
#include "engine/base/RefCounted.h"

#include <cassert>

namespace engine {

void RefCounted::release()
{
    assert(refs > 0);
    if (--refs == 0) delete this;
}

RefCounted* RefCounted::autorelease()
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
        std::vector<RefCounted*> batch;
        batch.swap(objects);
        for (RefCounted* object : batch) object->release();
    }
}

} // namespace engine
