#include "store/file_entry_file.h"

namespace voziza {

const RecordLayout<FileEntryRecord>& fileEntryLayout() {
  using R = FileEntryRecord;
  static const RecordLayout<FileEntryRecord> layout{kFileEntrySize,
                                                    {
                                                        textField(&R::deleteMark, 0, 1),
                                                        textField(&R::filePath, 1, 80),
                                                        textField(&R::text40a, 81, 40),
                                                        textField(&R::text40b, 121, 40),
                                                        textField(&R::fileDate, 161, 10),
                                                        textField(&R::text20, 171, 20),
                                                        textField(&R::text10, 191, 10),
                                                        integerField(&R::number3, 201, 3),
                                                        rawField(&R::tailBytes, 204, 6),
                                                    }};
  return layout;
}

std::string shortName(std::string_view filePath) {
  // A path is short: a loop from its end costs less than find_last_of,
  // which searches the set of separators once per character.
  std::size_t start = filePath.size();
  while (start > 0 && filePath[start - 1] != '\\' && filePath[start - 1] != ':')
    --start;
  std::string_view filePart = filePath.substr(start);
  std::size_t dot = filePart.find('.');
  std::string_view baseName =
      filePart.substr(0, dot == std::string_view::npos ? filePart.size() : dot);
  std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : filePart.substr(dot).substr(0, 4);
  std::string name(baseName.substr(0, 8));
  name += '.';
  if (extension.size() > 1) {
    name += extension.substr(1);
  } else if (extension == ".") {
    name += '.';
  }
  return name;
}

}  // namespace voziza
