#include "pack/user_packer.h"

namespace voziza {

void packUserBase(PackContext&) {}

}  // namespace voziza
