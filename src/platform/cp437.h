// Code page 437, the display's character set, in Unicode for a terminal.
#pragma once

namespace voziza {

char32_t cp437ToUnicode(unsigned char character);

}  // namespace voziza
