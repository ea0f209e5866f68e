// The three progress panels of the message base pack, each filling the
// progress area (columns 3 to 79, rows 18 to 24) of the main screen, and the
// values written into them. The mail pointer table writes into the user and
// mail panels too, so the places are kept here, once.
//
// Every number is followed by blanks that wipe out the digits of a longer
// earlier one. The message number's five blanks run over the "O" of "Of: "
// once the number has four digits; the board's screen does the same.
#pragma once

#include <cstdint>
#include <string_view>

#include "pack/pack_context.h"

namespace voziza {

// Each clears the progress area and writes its labels.
// Message panel: operation, message number and total, from, to, status.
void drawMessagePanel(PackContext& context);
// User panel: operation, user number and total, last message read.
void drawUserPanel(PackContext& context);
// Mail panel: operation, message number and total, to, and a "Status: "
// label that never gets a value.
void drawMailPanel(PackContext& context);

// Every panel: the operation at column 24, row 19.
void showOperation(PackContext& context, std::string_view operation);

// Message and mail panels.
void showMessageNumber(PackContext& context, std::int64_t number);
void showMessageTotal(PackContext& context, std::int64_t total);
// Message panel: the writer and the addressee, each over 20 blanks first.
void showMessageFromAndTo(PackContext& context, std::string_view from, std::string_view to);
// Message panel: "Ok     " or "Deleted".
void showMessageStatus(PackContext& context, std::string_view status);
// Mail panel: the addressee, written over the previous one without clearing
// it, so that the tail of a longer earlier name stays standing.
void showMailAddressee(PackContext& context, std::string_view to);

// User panel.
void showUserNumber(PackContext& context, std::int64_t number);
void showUserTotal(PackContext& context, std::int64_t total);
void showLastMessage(PackContext& context, std::int64_t pointer);

}  // namespace voziza
