// The files of the data directory that a message base pack works through:
// the backups that the base's three files are renamed to, and the new header
// and text files that are renamed into their place. Their names carry no base
// number, so only one base is packed at a time, and a leftover one stands in
// the way of the next pack.
#pragma once

namespace voziza {

constexpr const char* kHeaderBackup = "HEADER.REP";
constexpr const char* kTextBackup = "MSG.REP";
constexpr const char* kIndexBackup = "INDEX.REP";
constexpr const char* kNewHeaders = "HEADER.DAT";
constexpr const char* kNewTexts = "MSG.DAT";

constexpr const char* kMessageWorkFiles[] = {kHeaderBackup, kTextBackup, kIndexBackup, kNewHeaders,
                                             kNewTexts};

}  // namespace voziza
