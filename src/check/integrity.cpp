/*
 * Runs all the checks over one data directory and gathers their findings in one report. The user
 * base and the lists are read before the file and message bases, because the later checks take
 * their counts and states as input. Findings stay in the order in which the checks run.
 */
#include "check/integrity.h"

#include "check/file_base_check.h"
#include "check/list_check.h"
#include "check/message_base_check.h"
#include "check/user_base_check.h"
#include "pack/list/list_packers.h"

namespace voziza {

IntegrityReport checkIntegrity(DataDirectory& data) {
  IntegrityReport report;
  Findings& findings = report.findings;
  report.journal = checkJournal(data, findings);
  report.indexCommand = checkIndexCommandWorkFile(data, findings);

  const UserBaseState users = checkUserBase(data, findings);
  const ListState fileBases = checkList(data, findings, fileBaseList(), 'K');
  const ListState messageBases = checkList(data, findings, messageBaseList(), 'L');
  // The states of these two lists are dropped, as no later check uses them; only their findings
  // count.
  checkList(data, findings, bulletinList(), 'B');
  checkList(data, findings, doorList(), 'D');
  report.userCount = users.userCount;
  report.fileBaseCount = fileBases.count;
  report.messageBaseCount = messageBases.count;

  checkFileBases(data, findings, fileBases);
  checkMessageBases(data, findings, messageBases, users);
  checkLeftoverFiles(data, findings, fileBases.count, messageBases.count);
  checkUnlistedBaseFiles(data, findings, fileBases.count, messageBases.count);
  checkTwinNames(data, findings, fileBases.count, messageBases.count);
  checkDataDirectoryWritable(data, findings);
  return report;
}

}  // namespace voziza
