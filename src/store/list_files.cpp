/*
 * Describes four record formats as tables of member, offset and width, which the header's inline
 * readers and writers pass to the record layer. Each accessor builds its layout on the first call
 * and returns that same object afterwards.
 */
#include "store/list_files.h"

namespace voziza {

constexpr std::size_t kListRecordSize = 115;
constexpr std::size_t kDoorRecordSize = 185;

const RecordLayout<FileBaseRecord>& fileBaseLayout() {
  using R = FileBaseRecord;
  // The raw tail closes the record, 85 + 30 = 115, so no byte is left outside a field.
  static const RecordLayout<FileBaseRecord> layout{
      kListRecordSize,
      {textField(&R::deleteMark, 0, 1), textField(&R::text20, 1, 20), textField(&R::text64, 21, 64),
       rawField(&R::tailBytes, 85, 30)}};
  return layout;
}

const RecordLayout<MessageBaseRecord>& messageBaseLayout() {
  using R = MessageBaseRecord;
  // A one-byte text precedes the mark, so a test on raw bytes must not assume offset 0.
  static const RecordLayout<MessageBaseRecord> layout{
      kListRecordSize,
      {textField(&R::text1, 0, 1), textField(&R::deleteMark, 1, 1), textField(&R::text14, 2, 14),
       rawField(&R::tailBytes, 16, 99)}};
  return layout;
}

const RecordLayout<BulletinRecord>& bulletinLayout() {
  using R = BulletinRecord;
  static const RecordLayout<BulletinRecord> layout{
      kListRecordSize,
      {textField(&R::deleteMark, 0, 1), textField(&R::text64, 1, 64), textField(&R::text45, 65, 45),
       rawField(&R::tailBytes, 110, 5)}};
  return layout;
}

const RecordLayout<DoorRecord>& doorLayout() {
  using R = DoorRecord;
  // The tail ends at 182 + 3 = 185, the doors' own record size.
  static const RecordLayout<DoorRecord> layout{
      kDoorRecordSize,
      {textField(&R::deleteMark, 0, 1), textField(&R::text64a, 1, 64),
       textField(&R::text45, 65, 45), textField(&R::text64b, 110, 64), textField(&R::text8, 174, 8),
       rawField(&R::tailBytes, 182, 3)}};
  return layout;
}

}  // namespace voziza
