// One row (or column) of a scrolling table: a plain node the table places at its slot, carrying
// the index it shows. The data source fills it with whatever the row draws.
#pragma once

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

#include <sys/types.h>

namespace engine {

class TableViewCell : public Node {
public:
    static constexpr ssize_t INVALID_INDEX = -1;

    static TableViewCell* create();

    // The index the cell shows, or INVALID_INDEX while it is not in the table.
    ssize_t getIdx() const { return idx; }
    void setIdx(ssize_t i) { idx = i; }
    // Called when the table lets the cell go; the base forgets the index.
    virtual void reset() { idx = INVALID_INDEX; }

protected:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    TableViewCell() = default;

private:
    ssize_t idx = INVALID_INDEX;
};

} // namespace engine
