// Every kind of finding, each made once on the clean board: its code and
// severity, its file's DOS and host paths and its records in the JSON
// document, and its code at the end of its line in the readable report.
// Then the codes themselves: well formed, and documented where sysops and
// monitoring look them up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "check/findings.h"
#include "check_boards.h"
#include "check_runner.h"
#include "fault_file_system.h"
#include "platform/dos_error.h"
#include "platform/forwarding_file_system.h"

namespace voziza {
namespace {

using board::Bytes;
using nlohmann::json;
using testing::TestBoard;

struct KindCase {
  std::function<void(TestBoard&)> fault;
  std::string code;
  std::string severity;
  std::string file;  // as the finding names it
  std::vector<std::uint32_t> records;
  std::string hostName = "";  // the file's spelling on the host, when it is not `file`
  std::string failOpen = "";  // a file of the data directory that cannot be opened
  // The finding's path when its file lies outside the data directory.
  std::function<std::string(const TestBoard&)> path = nullptr;
  bool unwritable = false;  // the data directory's entries may not be changed
};

// A data directory in which this user may not create, rename or delete
// entries (which root, running the tests, always may).
class UnwritableDirectory final : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  Result<bool> mayChangeEntries(const std::string&) override { return false; }
};

// An archive beside the board with one folder of it, holding a manifest of
// this board that keeps ZPUSER.DAT (the folder itself does not hold it).
std::string archiveFolderOf(const TestBoard& board) {
  return board.root() + "/archive/2026-12-20T03-15-00-U";
}
void writeArchiveFolder(TestBoard& board, const char* manifestName, const char* last) {
  std::filesystem::create_directories(archiveFolderOf(board));
  board.environment().set("VOZIZA_ARCHIVE", board.root() + "/archive");
  std::ofstream(archiveFolderOf(board) + "/" + manifestName)
      << "voziza archive 1\ncommand U\ndirectory C:\\ZEPH\\DATA\\\nsection user base\n"
         "kept ZPUSER.DAT USER.REP 10 0000abcd\nend\n"
      << last;
}

std::vector<KindCase> kindCases() {
  std::vector<board::User> unsorted = testing::cleanUsers();
  std::swap(unsorted[0], unsorted[2]);
  return {
      {[](TestBoard& b) {
         b.writeData("VUROZURI.DAT", {3, 1, 0, 2});
       },
       "journal-present",
       "damaged",
       "VUROZURI.DAT",
       {}},
      {[](TestBoard& b) {
         b.writeData("MAILUNDO.DAT", Bytes{'h', 'e', 'l', 'l', 'o'});
       },
       "index-command-interrupted",
       "damaged",
       "MAILUNDO.DAT",
       {}},
      {[](TestBoard& b) { b.removeData("ZPMSG.1"); }, "file-missing", "damaged", "ZPMSG.1", {}},
      {[](TestBoard& b) { b.writeData("PACKUNDO.DAT", Bytes{'v'}); },
       "undo-interrupted",
       "damaged",
       "PACKUNDO.DAT",
       {}},
      {[](TestBoard& b) { writeArchiveFolder(b, "MANIFEST.NEW", ""); },
       "archive-folder-half-written",
       "note",
       "2026-12-20T03-15-00-U",
       {},
       "",
       "",
       archiveFolderOf},
      {[](TestBoard& b) { writeArchiveFolder(b, "MANIFEST", "complete\n"); },
       "archive-folder-mismatch",
       "note",
       "2026-12-20T03-15-00-U",
       {},
       "",
       "",
       archiveFolderOf},
      {[](TestBoard& b) {
         b.removeData("ZPDOORS.DAT");
         std::filesystem::create_directory(b.dataPath("ZPDOORS.DAT"));
       },
       "file-is-directory",
       "damaged",
       "ZPDOORS.DAT",
       {}},
      {[](TestBoard&) {}, "file-unreadable", "damaged", "ZPBLTS.DAT", {}, "", "ZPBLTS.DAT"},
      {[](TestBoard& b) { b.writeData("ZPDOORS.DAT", Bytes{1}); },
       "record-count-missing",
       "damaged",
       "ZPDOORS.DAT",
       {}},
      {[](TestBoard& b) { testing::setCount(b, "ZPHEADER.1", 40000); },
       "record-count-above-limit",
       "damaged",
       "ZPHEADER.1",
       {0}},
      {[](TestBoard& b) { b.writeData("ZPFILES.1", testing::cut(b.readData("ZPFILES.1"), 520)); },
       "record-file-short",
       "damaged",
       "ZPFILES.1",
       {2}},
      {[](TestBoard& b) { testing::setCount(b, "ZPFBASE.DAT", 1000); },
       "base-count-above-limit",
       "damaged",
       "ZPFBASE.DAT",
       {0}},
      {[](TestBoard& b) { testing::pointMessage(b, 2, "", 3, 9000); },
       "text-range-damaged",
       "damaged",
       "ZPHEADER.1",
       {2}},
      // Two kept texts of 1.2 GB each in a sparse ZPMSG.1 of 1.5 GB.
      {[](TestBoard& b) {
         std::filesystem::resize_file(b.dataPath("ZPMSG.1"), 1'500'000'000);
         testing::pointMessage(b, 1, "", 0, 1'200'000'000);
         testing::pointMessage(b, 2, "", 0, 1'200'000'000);
       },
       "texts-too-large",
       "damaged",
       "ZPMSG.1",
       {}},
      {[](TestBoard& b) {
         b.writeData("ZPINDEX.1", board::mailIndex({{1, 0}, {2, 0}}));
       },
       "mail-index-short",
       "damaged",
       "ZPINDEX.1",
       {}},
      {[](TestBoard& b) { b.writer().writeFile("C:\\ZEPH\\DATA\\index1.rep", Bytes(3, 0)); },
       "user-pack-leftover",
       "damaged",
       "INDEX1.REP",
       {},
       "index1.rep"},
      {[](TestBoard& b) { b.writeData("HEADER.DAT", Bytes(140, 0)); },
       "message-pack-leftover",
       "damaged",
       "HEADER.DAT",
       {}},
      {[](TestBoard& b) { b.writeData("FILES.REP", Bytes(210, 0)); },
       "file-pack-leftover",
       "damaged",
       "FILES.REP",
       {}},
      {[](TestBoard& b) { b.writeData("ZPOLD.DAT", Bytes(115, 0)); },
       "list-pack-leftover",
       "damaged",
       "ZPOLD.DAT",
       {}},
      {[=](TestBoard& b) { b.writeData("ZPUSER.DAT", board::packedUserFile(unsorted)); },
       "users-out-of-order",
       "inconsistent",
       "ZPUSER.DAT",
       {2, 3}},
      {[](TestBoard& b) { b.writeData("ZPUSER.DAT", board::userFile(testing::cleanUsers())); },
       "letter-index-out-of-step",
       "inconsistent",
       "ZPUSER.DAT",
       {0}},
      {[](TestBoard& b) {
         b.writeData("ZPINDEX.1", board::mailIndex({{3, 0}, {1, 1}, {0, 0}, {0, 0}}));
       },
       "mail-index-count-differs",
       "inconsistent",
       "ZPINDEX.1",
       {0}},
      {[](TestBoard& b) {
         b.writeData("ZPINDEX.1", board::mailIndex({{9, 0}, {1, 1}, {4, 0}}));
       },
       "mail-pointers-beyond-base",
       "inconsistent",
       "ZPINDEX.1",
       {1, 3}},
      {[](TestBoard& b) { testing::pointMessage(b, 3, "D", 5, 2); },
       "deleted-text-range-damaged",
       "note",
       "ZPHEADER.1",
       {3}},
      {[](TestBoard& b) { b.writeData("ZPFILES.7", board::fileEntries({})); },
       "unlisted-base-file",
       "note",
       "ZPFILES.7",
       {}},
      {[](TestBoard& b) { b.writeData("ZPINDEX.01", board::mailIndex({})); },
       "base-file-bad-number",
       "note",
       "ZPINDEX.01",
       {}},
      {[](TestBoard& b) { b.writeData("ZPFILESN.4", board::fileEntries({})); },
       "unlisted-pack-leftover",
       "note",
       "ZPFILESN.4",
       {}},
      {[](TestBoard& b) { b.removeData("ZPDOORS.DAT"); },
       "list-missing",
       "note",
       "ZPDOORS.DAT",
       {}},
      {[](TestBoard& b) { b.writeData("zpfiles.1", b.readData("ZPFILES.1")); },
       "twin-names",
       "damaged",
       "ZPFILES.1",
       {}},
      {[](TestBoard&) {}, "data-directory-unwritable", "damaged", "", {}, "", "", nullptr, true},
  };
}

// The check's run on the board, through a file system that fails the first
// open of `failOpen` (none when empty).
testing::CheckRun checkWith(TestBoard& board, const std::vector<std::string>& arguments,
                            const std::string& failOpen, bool unwritable) {
  std::unique_ptr<PosixFileSystem> real = board.makeFileSystem();
  UnwritableDirectory closed(*real);
  FileSystem& disk = unwritable ? static_cast<FileSystem&>(closed) : *real;
  testing::FaultFileSystem faults(disk);
  if (!failOpen.empty()) {
    testing::FaultFileSystem counting(disk);
    testing::runCheck(board, arguments, &counting);
    const int open = testing::firstOperation(counting.log(), "open C:\\ZEPH\\DATA\\" + failOpen);
    EXPECT_GT(open, 0) << "the check never opens " << failOpen;
    faults.failAt(open, dos::kAccessDenied);
  }
  return testing::runCheck(board, arguments, &faults);
}

// The finding of that code and file, or nothing.
std::optional<json> findingOf(const json& report, const std::string& code,
                              const std::string& file) {
  for (const json& finding : report["findings"]) {
    if (finding["code"] == code && finding["file"] == file) return finding;
  }
  return std::nullopt;
}

TEST(FindingsTest, EachKindHasItsCodeSeverityPathsAndRecords) {
  std::set<std::string> covered;
  for (const KindCase& c : kindCases()) {
    SCOPED_TRACE(c.code);
    covered.insert(c.code);
    TestBoard board;
    testing::writeCleanBoard(board);
    c.fault(board);

    const json report = checkWith(board, {"--json"}, c.failOpen, c.unwritable).json();
    const std::optional<json> finding = findingOf(report, c.code, c.file);
    ASSERT_TRUE(finding) << report["findings"].dump(1);
    EXPECT_EQ((*finding)["severity"], c.severity);
    if (c.path) {
      EXPECT_EQ((*finding)["dosPath"], c.path(board));
      EXPECT_EQ((*finding)["hostPath"], c.path(board));
    } else {
      EXPECT_EQ((*finding)["dosPath"], "C:\\ZEPH\\DATA\\" + c.file);
      // The data directory's own finding names the directory.
      EXPECT_EQ((*finding)["hostPath"],
                c.file.empty() ? report["board"]["dataDirectoryHostPath"]
                               : json(board.dataPath(c.hostName.empty() ? c.file : c.hostName)));
    }
    EXPECT_EQ((*finding)["records"].get<std::vector<std::uint32_t>>(), c.records);

    // The readable report: the same finding's line ends with its code.
    const std::string text = checkWith(board, {}, c.failOpen, c.unwritable).output;
    std::string severity = c.severity;
    severity.resize(14, ' ');
    const std::string where = c.file.empty() ? "data directory" : c.file;
    const std::regex line("\n  " + severity + where + "[ :][^\n]* \\[" + c.code + "\\]\n");
    EXPECT_TRUE(std::regex_search(text, line)) << text;
  }
  for (const FindingKind& kind : findingKinds())
    EXPECT_TRUE(covered.count(kind.key)) << kind.key << " has no case here";
}

std::string readText(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Scripts key on the codes: each is unique and kebab-case, and the README's
// table and the manual page's FINDINGS give each one with its severity.
TEST(FindingsTest, EveryCodeIsUniqueAndDocumentedWithItsSeverity) {
  const std::string readme = readText(std::string(VOZIZA_SOURCE_DIR) + "/README.md");
  std::string manual = readText(testing::builtProgram("man/voziza-check.1"));
  manual = std::regex_replace(manual, std::regex(R"(\\-)"), "-");
  const std::size_t findingsAt = manual.find("\n.SH FINDINGS\n");
  ASSERT_NE(findingsAt, std::string::npos);
  const std::string findingsSection =
      manual.substr(findingsAt, manual.find("\n.SH ", findingsAt + 1) - findingsAt);

  std::set<std::string> keys;
  for (const FindingKind& kind : findingKinds()) {
    SCOPED_TRACE(kind.key);
    EXPECT_TRUE(keys.insert(kind.key).second) << "a second kind has this code";
    EXPECT_TRUE(std::regex_match(kind.key, std::regex("[a-z]+(-[a-z]+)*")));
    const std::string severity = severityName(kind.severity);
    EXPECT_TRUE(std::regex_search(
        readme, std::regex("\n\\| `" + std::string(kind.key) + "` \\| " + severity + " \\|")))
        << "no row for it in the README's table of findings";
    // Under the severity's own subsection.
    const std::string heading =
        "\n.SS " + std::string(1, static_cast<char>(severity[0] - 32)) + severity.substr(1) + "\n";
    const std::size_t subsection = findingsSection.find(heading);
    ASSERT_NE(subsection, std::string::npos) << heading;
    const std::size_t end = findingsSection.find("\n.SS ", subsection + 1);
    const std::string under = findingsSection.substr(subsection, end - subsection);
    EXPECT_TRUE(
        std::regex_search(under, std::regex("(^|[^a-z-])" + std::string(kind.key) + "([^a-z-]|$)")))
        << "not under " << heading << "in the page";
  }
}

}  // namespace
}  // namespace voziza
