// Writes a new list from the old one, as a list pack leaves it: the records
// that the loop keeps (list_loop.h), read from the old list and written
// through the list's own record operations as records 1, 2, ..., then the
// count in bytes 0-1. Nothing else of record 0 is written. The list packer
// writes its new list with it, and the repair program the new list of a pack
// it finishes, so that both give the same bytes.
#pragma once

#include <functional>

#include "pack/list/list_description.h"
#include "pack/list/list_loop.h"
#include "store/record_file.h"

namespace voziza {

// `oldList` holds the records the loop was decided on; `newList` is empty.
// `atBaseStep`, when given, is called with each base step of the loop right
// after the step's old record was handled, so that a pack moves and erases
// base files in the loop's order.
void writeNewList(RecordFile& oldList, RecordFile& newList, const ListDescription& list,
                  const ListLoop& loop,
                  const std::function<void(const BaseStep&)>& atBaseStep = nullptr);

}  // namespace voziza
