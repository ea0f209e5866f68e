// The mail index commands (H, A and X), which the board's script runs to
// keep the mail indexes in step without packing anything. Each changes the
// indexes in place and is all-or-nothing: it keeps what it overwrites in the
// work file MAILUNDO.DAT first (mail_index_rollback.h), and finds a missing
// index, or one shorter than its count, before it changes any.
#pragma once

#include <cstdint>

#include "pack/pack_context.h"

namespace voziza {

// In every mail index: an empty entry for the user after the last one.
void indexCommandH(PackContext& context);
// In the mail index of message base `base`: every new-mail count below 255
// raised by one.
void indexCommandA(PackContext& context, std::uint16_t base);
// In the mail index of message base `base`: every new-mail count above 0
// whose mail pointer is below `messageNumberLimit` lowered by one.
void indexCommandX(PackContext& context, std::uint16_t base, std::int16_t messageNumberLimit);

}  // namespace voziza
