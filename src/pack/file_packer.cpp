/*
 * Passes the context of packFileBases straight on to packFileBase.
 */
#include "pack/file_packer.h"

namespace voziza {

void packFileBases(PackContext& context) {
  packFileBase(context);
}
void packFileBase(PackContext&) {}

}  // namespace voziza
