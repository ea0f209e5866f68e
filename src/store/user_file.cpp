/*
 * Lays out the user record as one table of fields, which the templates of record_layout.h walk to
 * decode, encode or rewrite a record.
 */
#include "store/user_file.h"

namespace voziza {

// The table is built on the first call, when its constructor also plans the rewrite, and every
// later call returns the same object; the reference stays good until the program's statics are
// destroyed.
const RecordLayout<UserRecord>& userLayout() {
  using R = UserRecord;
  // Offsets are absolute, and each field starts where the one before ends: lastCallDate at 127
  // with width 8 puts text1d at 135. Together they cover bytes 0 to 254 without gap or overlap, so
  // a changed width moves every later offset. An overlap would turn fieldsApart off and make
  // rewrittenRecord copy field by field. The last 75 bytes are raw because a text field would lose
  // what follows its first NUL when rewritten.
  static const RecordLayout<UserRecord> layout{kUserRecordSize,
                                               {
                                                   textField(&R::name, 0, 20),
                                                   textField(&R::text10a, 20, 10),
                                                   textField(&R::text1a, 30, 1),
                                                   textField(&R::text1b, 31, 1),
                                                   textField(&R::text1c, 32, 1),
                                                   textField(&R::text18, 33, 18),
                                                   textField(&R::text30a, 51, 30),
                                                   textField(&R::text35, 81, 35),
                                                   textField(&R::text10b, 116, 10),
                                                   textField(&R::deleteMark, 126, 1),
                                                   textField(&R::lastCallDate, 127, 8),
                                                   textField(&R::text1d, 135, 1),
                                                   textField(&R::text1e, 136, 1),
                                                   integerField(&R::number2a, 137, 2),
                                                   integerField(&R::number2b, 139, 2),
                                                   integerElement(&R::number1, 0, 141, 1),
                                                   integerElement(&R::number1, 1, 142, 1),
                                                   integerElement(&R::number1, 2, 143, 1),
                                                   integerElement(&R::number1, 3, 144, 1),
                                                   integerElement(&R::number1, 4, 145, 1),
                                                   integerElement(&R::number1, 5, 146, 1),
                                                   integerField(&R::number3, 147, 3),
                                                   textField(&R::text30b, 150, 30),
                                                   rawField(&R::tailBytes, 180, 75),
                                               }};
  return layout;
}

}  // namespace voziza
