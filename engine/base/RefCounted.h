// Intrusive reference counting for engine objects, the autorelease pool that is drained once a
// frame, and RefPtr, a handle that retains what it holds.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class RefCounted {
public:
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    void retain() { ++refs; }
    // Drops one reference; the object deletes itself when none is left.
    void release();
    // Hands one reference to the autorelease pool, which releases it at the end of the frame.
    RefCounted* autorelease();
    unsigned getReferenceCount() const { return refs; }

protected:
    RefCounted() = default;
    virtual ~RefCounted() = default;

private:
    unsigned refs = 1;
};

// Objects handed over by autorelease(); drain() releases them all (the frame loop calls it once
// a frame, after drawing).
class AutoreleasePool final {
public:
    static AutoreleasePool& getInstance();
    void addObject(RefCounted* object) { objects.push_back(object); }
    void drain();
    size_t size() const { return objects.size(); }

private:
    std::vector<RefCounted*> objects;
};

// A retaining handle: holds one reference for as long as it points at the object.
template <class T>
class RefPtr final {
public:
    RefPtr() = default;
    RefPtr(T* p) : ptr(p)
    {
        if (ptr) ptr->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.ptr) {}
    RefPtr(RefPtr&& o) noexcept : ptr(std::exchange(o.ptr, nullptr)) {}
    ~RefPtr()
    {
        if (ptr) ptr->release();
    }
    RefPtr& operator=(RefPtr o) noexcept
    {
        std::swap(ptr, o.ptr);
        return *this;
    }

    T* get() const { return ptr; }
    T* operator->() const { return ptr; }
    T& operator*() const { return *ptr; }
    explicit operator bool() const { return ptr != nullptr; }
    bool operator==(const RefPtr& o) const { return ptr == o.ptr; }
    bool operator==(const T* p) const { return ptr == p; }

private:
    T* ptr = nullptr;
};

// An ordered list that holds a reference to each element while it is in the list.
template <class T>
class RefVector final {
public:
    void pushBack(T* p) { items.emplace_back(p); }
    void clear() { items.clear(); }
    size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    T* at(size_t i) const { return items[i].get(); }
    bool contains(const T* p) const
    {
        for (const auto& item : items)
            if (item.get() == p) return true;
        return false;
    }
    void eraseObject(const T* p)
    {
        for (auto it = items.begin(); it != items.end(); ++it)
            if (it->get() == p) {
                items.erase(it);
                return;
            }
    }
    // Iteration yields plain pointers: `for (T* item : list)`.
    class const_iterator {
    public:
        using Inner = typename std::vector<RefPtr<T>>::const_iterator;
        explicit const_iterator(Inner i) : it(i) {}
        T* operator*() const { return it->get(); }
        const_iterator& operator++()
        {
            ++it;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return it == o.it; }
        bool operator!=(const const_iterator& o) const { return it != o.it; }

    private:
        Inner it;
    };
    const_iterator begin() const { return const_iterator(items.begin()); }
    const_iterator end() const { return const_iterator(items.end()); }

private:
    std::vector<RefPtr<T>> items;
};

} // namespace engine
