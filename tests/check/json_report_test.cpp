// The JSON document as a monitoring system reads it: every key with a value
// of its type, the journal's kind by name, today as an ISO date, the places
// of a plan keyed by kind and base number, and a document that is written
// whole whatever bytes the host's file names hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "board/sample_board.h"
#include "check_boards.h"
#include "check_runner.h"

namespace voziza {
namespace {

using board::Bytes;
using nlohmann::json;
using testing::TestBoard;
using Type = json::value_t;

// The object has exactly these keys, each of its type; a key whose type is
// null may also hold the other type given beside it.
struct Key {
  std::string name;
  Type type;
  // The default, discarded, stands for "no second type": expectShape lets a value be null only
  // when this field holds something else. Any other value has that one effect, so the tables below
  // write kNull here.
  Type orElse = Type::discarded;
};

// nlohmann's parser stores 3 as number_unsigned and -3 as number_integer, so a plain comparison of
// types would turn down one of them. Both count as a whole number here, while 3.0 is a float and
// fails.
bool isOfType(const json& value, Type type) {
  if (type == Type::number_unsigned || type == Type::number_integer)
    return value.is_number_integer();
  return value.type() == type;
}

// Equal sizes and the presence of each listed name together prove that no other key is there, as
// long as the list names no key twice. A failed ASSERT returns from this helper only, so the
// calling test runs on.
void expectShape(const json& object, const std::vector<Key>& keys, const std::string& where) {
  ASSERT_TRUE(object.is_object()) << where << ": " << object.dump();
  // Not fatal, so that after a wrong count the loop can still say which key is missing.
  EXPECT_EQ(object.size(), keys.size()) << where << ": " << object.dump(1);
  for (const Key& key : keys) {
    // This must be fatal and come before the lookup: operator[] on a const object may not be given
    // a key the object lacks.
    ASSERT_TRUE(object.contains(key.name)) << where << " has no " << key.name;
    const json& value = object[key.name];
    EXPECT_TRUE(isOfType(value, key.type) || (key.orElse != Type::discarded && value.is_null()))
        << where << "." << key.name << " is " << value.dump();
  }
}

constexpr Type kText = Type::string;
constexpr Type kNumber = Type::number_integer;
constexpr Type kFlag = Type::boolean;
constexpr Type kList = Type::array;
constexpr Type kObject = Type::object;
// As a key's first type this demands null, as for interruptedIndexCommand; as its second it merely
// allows null beside the first.
constexpr Type kNull = Type::null;

TEST(JsonReportTest, TheDocumentHasEveryKeyWithAValueOfItsType) {
  TestBoard board;
  testing::writeCleanBoard(board);
  // With a journal on the board the report has a finding to list and a kind to name; the keys that
  // may be null are then filled from it.
  board.writeData("VUROZURI.DAT", {2, 1, 0, 1});
  // An empty base file with a number the clean board's list does not have gives the second
  // finding, so the shape of a finding is tested on two different ones.
  board.writeData("ZPFILES.7", board::fileEntries({}));
  const json report = testing::runCheck(board, {"--json", "--plan", "F"}).json();

  expectShape(report,
              {{"program", kText},
               {"board", kObject},
               {"journal", kObject},
               {"interruptedIndexCommand", kNull},
               {"findings", kList},
               {"summary", kObject},
               {"plan", kObject},
               {"exitCode", kNumber}},
              "the document");
  expectShape(report["board"],
              {{"terminalDirectory", kText},
               {"scriptDirectory", kText},
               {"dataDirectory", kText},
               {"dataDirectoryHostPath", kText},
               {"today", kText},
               {"users", kNumber, kNull},
               {"messageBases", kNumber, kNull},
               {"fileBases", kNumber, kNull}},
              "board");
  EXPECT_EQ(report["board"]["today"], "1993-07-14");
  EXPECT_EQ(report["board"]["dataDirectoryHostPath"], board.root() + "/ZEPH/DATA");
  expectShape(report["journal"],
              {{"directory", kFlag},
               {"bytes", kList},
               {"kind", kText, kNull},
               {"baseNumber", kNumber, kNull},
               {"stage", kNumber, kNull},
               {"description", kText}},
              "journal");
  EXPECT_EQ(report["journal"]["kind"], "file base");

  // Fatal, because the findings are read by position below. Their order is part of the test: the
  // journal first, then the unlisted file.
  ASSERT_EQ(report["findings"].size(), 2u) << report["findings"].dump(1);
  for (const json& finding : report["findings"]) {
    expectShape(finding,
                {{"code", kText},
                 {"severity", kText},
                 {"file", kText},
                 {"dosPath", kText},
                 {"hostPath", kText},
                 {"records", kList},
                 {"problem", kText}},
                "finding");
  }
  EXPECT_EQ(report["findings"][0]["code"], "journal-present");
  EXPECT_EQ(report["findings"][1]["code"], "unlisted-base-file");
  expectShape(report["summary"],
              {{"damaged", kNumber}, {"inconsistent", kNumber}, {"notes", kNumber}}, "summary");

  const json& plan = report["plan"];
  expectShape(plan,
              {{"arguments", kList},
               {"command", kText},
               {"description", kText},
               {"options", kObject},
               {"refusedForJournal", kFlag},
               {"refusedForIndexCommand", kFlag},
               {"freeSpace", kNumber},
               {"blockSize", kNumber},
               {"bases", kList},
               {"totals", kObject},
               {"stop", kObject, kNull}},
              "plan");
  expectShape(
      plan["options"],
      {{"base", kNumber}, {"sortBy", kText}, {"reverse", kFlag}, {"killMissingFiles", kFlag}},
      "options");
  // F without a base number covers each file base, and the clean board yields one; the checks
  // below read that entry by position.
  ASSERT_EQ(plan["bases"].size(), 1u);
  expectShape(plan["bases"][0],
              {{"what", kText},
               {"place", kObject},
               {"records", kNumber},
               {"kept", kNumber},
               {"dropped", kObject},
               {"files", kList},
               {"bytesReclaimed", kNumber},
               {"spaceNeeded", kNumber, kNull}},
              "base");
  expectShape(plan["bases"][0]["place"], {{"kind", kText}, {"number", kNumber, kNull}}, "place");
  expectShape(
      plan["bases"][0]["files"][0],
      {{"file", kText}, {"bytesBefore", kNumber}, {"bytesAfter", kNumber}, {"erased", kFlag}},
      "file");
  expectShape(
      plan["totals"],
      {{"records", kNumber}, {"kept", kNumber}, {"dropped", kObject}, {"bytesReclaimed", kNumber}},
      "totals");
}

// Where a plan's bases are and where it stops, as kind and number: the
// number is null for every base of a kind and for what is no base.
TEST(JsonReportTest, ThePlacesOfAPlanAreKeyedByKindAndBaseNumber) {
  // One command line, what is done to the clean board before it, and the places expected in the
  // plan. An empty fault leaves the board as it is.
  struct Case {
    std::vector<std::string> command;
    std::function<void(TestBoard&)> fault;
    std::vector<json> bases;
    json stop;  // null when the plan runs to its end
  };
  // Left out, the number becomes a JSON null and not a missing key, which is how the report writes
  // a place without a number.
  auto place = [](const char* kind, json number = nullptr) {
    return json{{"kind", kind}, {"number", number}};
  };
  // The file is left with too few bytes for the entries it counts, so a pack of file bases stops
  // before any base is planned. F then stops at fileBase with a null number, since it checks all
  // the bases first, while F B:1 stops at number 1.
  auto shortEntries = [](TestBoard& b) {
    b.writeData("ZPFILES.1", testing::cut(b.readData("ZPFILES.1"), 520));
  };
  const Case cases[] = {
      {{"U"}, {}, {place("userBase")}, nullptr},
      {{"M"}, {}, {place("messageBase", 1)}, nullptr},
      {{"F", "B:1"}, {}, {place("fileBase", 1)}, nullptr},
      {{"B"}, {}, {place("bulletinList")}, nullptr},
      {{"D"}, {}, {place("doorList")}, nullptr},
      {{"K"}, {}, {place("fileBaseList")}, nullptr},
      {{"L"}, {}, {place("messageBaseList")}, nullptr},
      {{"F"}, shortEntries, {}, place("fileBase")},
      {{"F", "B:1"}, shortEntries, {}, place("fileBase", 1)},
      {{"M", "B:7"}, {}, {}, place("messageBase", 7)},
      {{"U"}, [](TestBoard& b) { b.removeData("ZPHEADER.1"); }, {}, place("startUp")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command[0] + (c.command.size() > 1 ? " " + c.command[1] : ""));
    TestBoard board;
    testing::writeCleanBoard(board);
    // Calling an empty std::function throws, so the rows with {} as their fault are passed over
    // here.
    if (c.fault) c.fault(board);
    std::vector<std::string> arguments = {"--json", "--plan"};
    arguments.insert(arguments.end(), c.command.begin(), c.command.end());
    const json plan = testing::runCheck(board, arguments).json()["plan"];
    std::vector<json> places;
    for (const json& base : plan["bases"])
      places.push_back(base["place"]);
    // Comparing whole vectors checks the number and the order of the places as well as their
    // contents.
    EXPECT_EQ(places, c.bases);
    // A plan that runs to its end has a null stop with no place inside it. That case is turned
    // into a null value first, so one comparison serves both kinds of row.
    EXPECT_EQ(plan["stop"].is_null() ? json() : plan["stop"]["place"], c.stop)
        << plan["stop"].dump();
  }
}

// The board keeps two digits of the year. 77 must be read as 2077 and 93 as 1993, so the cases put
// the turn of the century after 77 and no later than 93.
TEST(JsonReportTest, TodayIsAnIsoDateInEitherCenturyOfTheBoardsYears) {
  const std::map<std::string, std::string> dates = {
      {"07-14-93", "1993-07-14"}, {"01-02-05", "2005-01-02"}, {"12-31-77", "2077-12-31"}};
  for (const auto& [boardDate, iso] : dates) {
    TestBoard board;
    testing::writeCleanBoard(board);
    board.setToday(boardDate);
    EXPECT_EQ(testing::runCheck(board, {"--json"}).json()["board"]["today"], iso);
    // The report for people keeps the board's own form of the date, at the end of a line; only the
    // JSON changes it to ISO.
    EXPECT_NE(testing::runCheck(board, {}).output.find(" on " + boardDate + "\n"),
              std::string::npos);
  }
}

// A host path is bytes: a drive mapped to a directory whose name is no UTF-8
// (Latin-1, say) still gives a whole document, with the byte replaced in
// the host paths; the DOS paths are the board's own.
TEST(JsonReportTest, AHostPathThatIsNoUtf8StillGivesAWholeDocument) {
  TestBoard board;
  testing::writeCleanBoard(board);
  board.writeData("ZPFILES.7", board::fileEntries({}));
  // The link leads back to the board's own root, so the same files are reached through a path with
  // the byte E9 in it. Followed by a slash, that byte is no valid UTF-8 sequence.
  std::filesystem::create_directory_symlink(board.root(), board.root() + "/b\xe9");
  // Drive C must be mapped through the link before the run, or the host paths would never contain
  // the byte.
  board.environment().set("VOZIZA_DRIVE_C", board.root() + "/b\xe9");
  testing::CheckRun run = testing::runCheck(board, {"--json"});
  // An unlisted base file is reported as a finding, yet the exit code stays 0.
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const json report = run.json();
  // One bad byte becomes one U+FFFD, and the rest of the path stays as it was.
  const std::string data = board.root() + "/b\ufffd/ZEPH/DATA";
  EXPECT_EQ(report["board"]["dataDirectory"], "C:\\ZEPH\\DATA\\");
  EXPECT_EQ(report["board"]["dataDirectoryHostPath"], data);
  ASSERT_EQ(report["findings"].size(), 1u) << report["findings"].dump(1);
  EXPECT_EQ(report["findings"][0]["dosPath"], "C:\\ZEPH\\DATA\\ZPFILES.7");
  EXPECT_EQ(report["findings"][0]["hostPath"], data + "/ZPFILES.7");
}

}  // namespace
}  // namespace voziza
