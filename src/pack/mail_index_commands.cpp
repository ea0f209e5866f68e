#include "pack/mail_index_commands.h"

namespace voziza {

void indexCommandH(PackContext&) {}
void indexCommandA(PackContext&) {}
void indexCommandX(PackContext&) {}

}  // namespace voziza
