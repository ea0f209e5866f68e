/*
 * Hands the context on to packMessageBase in one call.
 */
#include "pack/message_packer.h"

namespace voziza {

void packMessageBases(PackContext& context) {
  packMessageBase(context);
}
void packMessageBase(PackContext&) {}

}  // namespace voziza
