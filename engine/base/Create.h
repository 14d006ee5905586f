// The two-phase making of every engine and game object: allocate it, run its initialiser with the
// factory's arguments, and hand it over autoreleased, or null when either step fails. Each
// class's own factories (create, createShot, creatMap, ...) keep their names and call this.
#pragma once

#include <new>
#include <type_traits>
#include <utility>

namespace engine {

// Names an initialiser other than init for create<T>: create<T>(initWith<&T::initWithColor>, ...).
template <auto Initialiser>
struct InitWith {
};
template <auto Initialiser>
inline constexpr InitWith<Initialiser> initWith{};

namespace detail {
template <class... Args>
struct NamesInitialiser : std::false_type {
};
template <auto Initialiser, class... Rest>
struct NamesInitialiser<InitWith<Initialiser>, Rest...> : std::true_type {
};
template <auto Initialiser, class... Rest>
struct NamesInitialiser<const InitWith<Initialiser>&, Rest...> : std::true_type {
};

template <class T, auto Initialiser, class... Rest>
bool runInitialiser(T* object, InitWith<Initialiser>, Rest&&... rest)
{
    return (object->*Initialiser)(std::forward<Rest>(rest)...);
}
} // namespace detail

// Autoreleased, or null when the allocation fails or `init(args...)` (or the initialiser named
// first) returns false; a failed object is released at once, before anyone else holds it.
// A class that hides its constructor or its init grants access with one declaration:
//     template <class T, class... Args> friend T* engine::create(Args&&... args);
template <class T, class... Args>
T* create(Args&&... args)
{
    T* object = new (std::nothrow) T();
    if (!object) return nullptr;
    bool ready = false;
    if constexpr (detail::NamesInitialiser<Args...>::value)
        ready = detail::runInitialiser(object, std::forward<Args>(args)...);
    else ready = object->init(std::forward<Args>(args)...);
    if (!ready) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

} // namespace engine
