// One row of a scrolling table.
#include "engine/ui/TableViewCell.h"

namespace engine {

TableViewCell* TableViewCell::create() { return engine::create<TableViewCell>(); }

} // namespace engine
