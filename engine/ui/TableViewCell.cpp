// One row of a scrolling table.
#include "engine/ui/TableViewCell.h"

namespace engine {

TableViewCell* TableViewCell::create()
{
    auto* cell = new TableViewCell();
    if (cell->init()) {
        cell->autorelease();
        return cell;
    }
    delete cell;
    return nullptr;
}

} // namespace engine
