// The two-phase making every factory goes through: a made object is autoreleased and lives until
// the pool drains, a failed one is gone at once and never reaches the pool, and a named
// initialiser runs in place of init. The probe hides its constructor as the game's classes do.
#include "engine/base/Create.h"

#include "engine/base/RefCounted.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int alive = 0;

class Probe final : public engine::RefCounted {
public:
    ~Probe() override { --alive; }
    bool init(bool ok, int v)
    {
        value = v;
        return ok;
    }
    bool initWithName(const std::string& n)
    {
        name = n;
        return !n.empty();
    }
    int value = 0;
    std::string name;

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    Probe() { ++alive; }
};

TEST(CreateTest, MadeObjectsAreAutoreleasedAndFailedOnesFreedAtOnce)
{
    engine::AutoreleasePool& pool = engine::AutoreleasePool::getInstance();
    pool.drain();
    alive = 0;

    Probe* made = engine::create<Probe>(true, 7);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->value, 7);
    EXPECT_EQ(made->getReferenceCount(), 1u);
    EXPECT_EQ(pool.size(), 1u);

    EXPECT_EQ(engine::create<Probe>(false, 8), nullptr);
    EXPECT_EQ(alive, 1); // only the made one
    EXPECT_EQ(pool.size(), 1u);

    pool.drain();
    EXPECT_EQ(alive, 0);
}

TEST(CreateTest, ANamedInitialiserRunsInPlaceOfInit)
{
    engine::AutoreleasePool& pool = engine::AutoreleasePool::getInstance();
    alive = 0;
    Probe* named = engine::create<Probe>(engine::initWith<&Probe::initWithName>, std::string("star"));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->name, "star");
    EXPECT_EQ(named->value, 0); // init never ran
    EXPECT_EQ(engine::create<Probe>(engine::initWith<&Probe::initWithName>, std::string()), nullptr);
    EXPECT_EQ(alive, 1);
    pool.drain();
    EXPECT_EQ(alive, 0);
}

} // namespace
