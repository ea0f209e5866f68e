/*
 * Drives the interactive menu with scripted keys and checks what it draws, which settings it
 * leaves and what its packs write to the board's files. A MenuTest case prepares the board of a
 * MenuRun, pushes its keys, calls run() once and then reads the screen kept for each key wait.
 * Waits count from 0, one per key, so a key added to or taken from a script shifts the later wait
 * numbers, including those given to callbacks. The MenuProgramTest cases run the program through
 * TestBoard::run instead and judge it by exit code, output, last screen and directory snapshot.
 */
#include "app/menu.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "app/dialogs.h"
#include "board/sample_board.h"
#include "fault_file_system.h"
#include "frame/startup.h"
#include "platform/termination.h"
#include "store/board_files.h"
#include "test_board.h"
#include "testing/capturing_console.h"
#include "watching_keyboard.h"

namespace voziza {
namespace {

using board::Bytes;
using testing::RunResult;
using testing::TestBoard;
using testing::WatchingKeyboard;

// The board's colours: frame 9, title 14, label 11, value 15.
constexpr std::uint8_t kTitle = 14;
constexpr std::uint8_t kLabel = 11;

// Takes the column before the row, as Screen::cell does, while rowText wants the row first and the
// last column inclusive. So text(shown, 5, 15, 14) reads columns 5 to 18 of row 15.
std::string text(const Screen& screen, int column, int row, std::size_t length) {
  return screen.rowText(row, column, column + static_cast<int>(length) - 1);
}

// Questions, dialogs and range messages are drawn between rows 19 and 23, inside this area. A cell
// has to match in character and in attribute, so a blank left behind in a label or highlight
// colour still counts as not clear.
bool progressAreaClear(const Screen& screen) {
  for (int row = 18; row <= 24; ++row) {
    for (int column = 3; column <= 79; ++column) {
      if (!(screen.cell(column, row) == Cell{' ', 15})) return false;
    }
  }
  return true;
}

bool sameCells(const Screen& a, const Screen& b) {
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      if (!(a.cell(column, row) == b.cell(column, row))) return false;
    }
  }
  return true;
}

// Default entries are enough where a test looks only at the file total. The count must not be
// negative, because the cast would turn it into a huge vector size.
Bytes entries(int count) {
  return board::fileEntries(std::vector<board::FileEntry>(static_cast<std::size_t>(count)));
}

// ZPFBASE.DAT with `count` file bases, each with these entries.
void writeFileBases(TestBoard& board, int count, const Bytes& entries = board::fileEntries({})) {
  std::vector<Bytes> records;
  // Bases count from 1, and the same number names the data file, so the first record belongs to
  // ZPFILES.1 and the second to ZPFILES.2.
  for (int i = 1; i <= count; ++i) {
    records.push_back(board::fileBaseRecord("", "Area " + std::to_string(i)));
    board.writeData(baseFileName("ZPFILES", static_cast<unsigned>(i)), entries);
  }
  board.writeData("ZPFBASE.DAT", board::recordFile(board::kListRecordSize, records));
}

// ZPMBASE.DAT with `count` message bases, each with these messages and an
// empty mail index (the board has no users).
void writeMessageBases(TestBoard& board, int count,
                       const std::vector<board::Message>& messages = {}) {
  std::vector<Bytes> records;
  // Built once and written to each base, so the bases start with identical bytes. After a pack of
  // one base, a difference between them shows which one was packed.
  const board::MessageBaseFiles files = board::messageBase(messages);
  for (int i = 1; i <= count; ++i) {
    records.push_back(board::messageBaseRecord("", "", "Base " + std::to_string(i)));
    const unsigned base = static_cast<unsigned>(i);
    board.writeData(baseFileName("ZPHEADER", base), files.headers);
    board.writeData(baseFileName("ZPMSG", base), files.texts);
    board.writeData(baseFileName("ZPINDEX", base), board::mailIndex({}));
  }
  board.writeData("ZPMBASE.DAT", board::recordFile(board::kListRecordSize, records));
}

// A file base whose name order, date order and reverse date order differ,
// with a deleted entry that every pack drops.
board::FileEntry fileEntry(const char* mark, const char* path, const char* date) {
  board::FileEntry entry;
  entry.deleteMark = mark;
  entry.filePath = path;
  entry.fileDate = date;
  return entry;
}
const board::FileEntry kC = fileEntry("", "C:\\FILES\\C.ZIP", "02-01-93");
const board::FileEntry kDeleted = fileEntry("D", "C:\\FILES\\D.ZIP", "01-01-93");
const board::FileEntry kA = fileEntry("", "C:\\FILES\\A.ZIP", "03-01-93");
const board::FileEntry kB = fileEntry("", "C:\\FILES\\B.ZIP", "01-15-93");
// The stored order C, D, A, B matches none of the packed orders. By date it is B (01-15), C
// (02-01), A (03-01), reversed A, C, B, and by name A, B, C. A pack that skipped the sort, or took
// the wrong key or direction, therefore gives other bytes than expected.
const Bytes kUnpacked = board::fileEntries({kC, kDeleted, kA, kB});
const Bytes kByDate = board::fileEntries({kB, kC, kA});
const Bytes kByName = board::fileEntries({kA, kB, kC});
const Bytes kByDateReversed = board::fileEntries({kA, kC, kB});

// Today is 07-14-93: a message of 07-10-93 is young, one of 05-01-93 is 74
// days old, and a young private message has been read.
board::Message message(const char* date, const char* status = "", const char* readFlag = "N") {
  board::Message m;
  m.date = date;
  m.status = status;
  m.readFlag = readFlag;
  // The text follows from the date alone, so kYoung and kPrivateRead have the same text and differ
  // only in status and read flag.
  m.text = std::string("Written ") + date;
  return m;
}
const board::Message kYoung = message("07-10-93");
const board::Message kOld = message("05-01-93");
const board::Message kPrivateRead = message("07-10-93", "P", "Y");

// Start-up and the menu on a board, with the settings record in view and the
// screen kept at every key wait.
struct MenuRun {
  // The minimal board is written first, so whatever a test writes before run() replaces or adds to
  // it.
  MenuRun() { board.writeMinimalBoard(); }

  // Returns the exit code of a pack that ends the run, else 0.
  int run() {
    // Held in a member because the platform below only refers to the file system, and made at the
    // start of the run, after the test has written its board files.
    files = board.makeFileSystem();
    Platform platform{*files, screen, keyboard, console, clock, board.environment()};
    RunState state;
    MainScreen mainScreen(screen, settings);
    PackContext context{platform, settings, state, mainScreen};
    int exitCode = 0;
    try {
      // The order matters: start-up gets the settings that the starting totals are computed from,
      // and the totals have to be in place before the menu draws its first screen. An ExitProgram
      // thrown from any of these steps ends the run with its exit code, while a menu left with F10
      // returns normally and leaves 0.
      startUp(platform, settings);
      mainScreen.figures() = startingTotals(settings);
      menuLoop(context, settings, mainScreen);
    } catch (const ExitProgram& exit) {
      exitCode = exit.exitCode;
    }
    // A key left over means that the run ended early or asked fewer questions than the script
    // expected, in which case the wait numbers used by the test would point at the wrong screens.
    EXPECT_EQ(keyboard.keysLeft(), 0u);
    return exitCode;
  }

  void push(std::initializer_list<int> keys) {
    for (int key : keys)
      keyboard.push(key);
  }
  // Wait 0 is the menu before its first key; wait n is the screen after n keys have been taken.
  const Screen& atWait(std::size_t wait) const { return keyboard.seen().at(wait); }

  // Members are initialised in declaration order, so the board has to stand before the clock that
  // reads its environment, and the screen before the keyboard that watches it.
  TestBoard board;
  Screen screen;
  WatchingKeyboard keyboard{screen};
  CapturingConsole console;
  SystemClock clock{board.environment()};
  std::unique_ptr<PosixFileSystem> files;
  Settings settings;
};

TEST(MenuTest, EachKeyWaitShowsTheMenuWithItsTotals) {
  MenuRun menu;
  menu.board.writeData("ZPFILES.1", entries(7));
  menu.push({key::kF10});
  menu.run();
  const Screen& shown = menu.atWait(0);
  // The prompt fills 14 cells from column 5, which puts the cursor on column 19, right behind it.
  EXPECT_EQ(text(shown, 5, 15, 14), "Enter Choice: ");
  EXPECT_EQ(shown.cursorColumn(), 19);
  EXPECT_EQ(shown.cursorRow(), 15);
  EXPECT_EQ(shown.cursorShape(), CursorShape::kNormal);
  // The two blanks after the number are part of the check: they show that no digit of a longer,
  // earlier total is left standing.
  EXPECT_EQ(text(shown, 45, 9, 23), "Current File Total: 7  ");
}

TEST(MenuTest, AKeyWithoutAnEntryOnlyRefreshesTheTotals) {
  MenuRun menu;
  // Eight keys give waits 0 to 7. The first two, 'x' and F7, are taken before the callback at wait
  // 2 adds the entries, so F8 is the first key whose refresh can find them.
  menu.push({'x', key::kF7, key::kF8, key::kF9, key::kUp, key::kEnter, key::kEscape, key::kF10});
  // While the program waits for the third key the board adds file entries.
  menu.keyboard.atWait(2, [&] { menu.board.writeData("ZPFILES.1", entries(12)); });
  menu.run();
  EXPECT_EQ(text(menu.atWait(2), 45, 9, 23), "Current File Total: 0  ");
  EXPECT_EQ(text(menu.atWait(3), 45, 9, 24), "Current File Total: 12  ");
  // With the file total settled at 12, the remaining keys must not change a single cell, neither
  // in character nor in colour.
  for (std::size_t wait = 4; wait < menu.keyboard.seen().size(); ++wait)
    EXPECT_TRUE(sameCells(menu.atWait(wait), menu.atWait(3))) << "key wait " << wait;
}

TEST(MenuTest, F1AsksTheUserDialogAndTheMenuComesBack) {
  MenuRun menu;
  // Wait 1 is the dialog as it opens, waits 2 and 3 follow the two digits, and wait 4 is the menu
  // after Enter and the pack.
  menu.push({key::kF1, '6', '0', key::kEnter, key::kF10});
  menu.run();
  const Screen& dialog = menu.atWait(1);
  EXPECT_EQ(text(dialog, 5, 19, 23), "User Compressor Options");
  EXPECT_EQ(dialog.cell(5, 19).attribute, kTitle);
  // The field opens with 30, and typing 6 and 0 gives 60 below, so the first digit replaces the
  // old value instead of being added to it.
  EXPECT_EQ(text(dialog, 5, 21, 43), "Number Of Days Allowed Since Last Call: 30 ");
  EXPECT_EQ(dialog.cell(5, 21).attribute, kLabel);
  // The label takes 40 cells from column 5, so column 45 is the first digit of the value.
  EXPECT_EQ(dialog.cursorColumn(), 45);
  EXPECT_EQ(menu.settings.dayLimit, 60);

  const Screen& back = menu.atWait(4);
  EXPECT_TRUE(progressAreaClear(back));
  EXPECT_EQ(back.cursorColumn(), 19);
  EXPECT_EQ(back.cursorRow(), 15);
  EXPECT_EQ(back.cursorShape(), CursorShape::kNormal);
}

TEST(MenuTest, F6AsksTheThreeDialogsInTurnAndTheDaysCarryOver) {
  MenuRun menu;
  menu.push({key::kF6, '4', '5', key::kEnter,  // user dialog
             key::kSpace, key::kEnter,         // Sort By: Name
             key::kSpace, key::kEnter,         // Sort Type: Reverse
             'y',                              // kill missing files
             key::kEnter,                      // message dialog: keeps 45
             'Y',                              // kill read private mail
             key::kF10});
  // Every dialog comes before the first pack.
  writeFileBases(menu.board, 1, kUnpacked);
  writeMessageBases(menu.board, 1, {kYoung, kOld});
  bool unpacked = false;
  // Wait 10 is the last question of the last dialog: F6 at 0, the day count at 1 to 3, the sort
  // key at 4 and 5, the direction at 6 and 7, the missing-file question at 8, the message days at
  // 9. If the board is still untouched here, no pack ran between the dialogs.
  menu.keyboard.atWait(10, [&] {
    unpacked = menu.board.readData("ZPFILES.1") == kUnpacked &&
               menu.board.readData("ZPHEADER.1") == board::messageBase({kYoung, kOld}).headers;
  });
  menu.run();
  EXPECT_TRUE(unpacked);
  // None of the listed files is on disk, and 45 days drop the old message.
  EXPECT_EQ(menu.board.readData("ZPFILES.1"), board::fileEntries({}));
  EXPECT_EQ(menu.board.readData("ZPHEADER.1"), board::messageBase({kYoung}).headers);
  EXPECT_EQ(text(menu.atWait(1), 5, 19, 23), "User Compressor Options");
  const Screen& file = menu.atWait(4);
  EXPECT_EQ(text(file, 5, 19, 23), "File Compressor Options");
  EXPECT_EQ(text(file, 5, 21, 18), "Sort By: Date Name");
  EXPECT_EQ(text(menu.atWait(6), 5, 22, 25), "Sort Type: Normal Reverse");
  EXPECT_EQ(text(menu.atWait(8), 5, 23, 37), "Kill Files Not Found On Disk (Y/N)? N");
  const Screen& message = menu.atWait(9);
  EXPECT_EQ(text(message, 5, 19, 26), "Message Compressor Options");
  EXPECT_EQ(text(message, 5, 21, 36), "Number Of Days To Keep Messages: 45 ");
  EXPECT_EQ(text(menu.atWait(10), 5, 22, 50), "Kill Private Messages That Have Been Read (Y/N)? N");
  EXPECT_TRUE(progressAreaClear(menu.atWait(11)));

  EXPECT_EQ(menu.settings.dayLimit, 45);
  EXPECT_EQ(menu.settings.sortKey, FilePackOptions::SortKey::kName);
  EXPECT_EQ(menu.settings.sortDirection, SortDirection::kReverse);
  EXPECT_TRUE(menu.settings.killMissingFiles);
  EXPECT_TRUE(menu.settings.killPrivateRead);
  // F6 packs every base, yet the selections are back on base 1 when the run ends.
  EXPECT_EQ(menu.settings.selectedFileBase, 1);
  EXPECT_EQ(menu.settings.selectedMessageBase, 1);
}

TEST(MenuTest, TheFileDialogSortsByDateOnFirstUseAndKeepsItsOptionsAfterwards) {
  MenuRun menu;
  // Each round takes one menu key and the answers of the dialog. The rounds start at waits 0, 4
  // and 9, so their dialogs open at waits 1, 5 and 10.
  menu.push({key::kF3, key::kEnter, key::kEnter, key::kEnter});
  menu.push({key::kF3, key::kSpace, key::kEnter, key::kEnter, 'y'});
  menu.push({key::kF3, key::kEnter, key::kEnter, key::kEnter, key::kF10});
  menu.run();
  // First use: the start value 0 counts as the first word, Date.
  EXPECT_EQ(menu.atWait(1).cell(14, 21).attribute, textAttribute(0, 7));
  // "Sort By: " ends at column 13, so Date starts at column 14 and Name at 19. The cursor column
  // thus tells which word is selected, and the black on light grey attribute confirms it.
  EXPECT_EQ(menu.atWait(1).cursorColumn(), 14);
  // The third dialog starts with what the second left: Name and Y.
  EXPECT_EQ(menu.atWait(10).cursorColumn(), 19);
  EXPECT_EQ(menu.atWait(10).cell(19, 21).attribute, textAttribute(0, 7));
  EXPECT_EQ(text(menu.atWait(12), 41, 23, 1), "Y");
  EXPECT_EQ(menu.settings.sortKey, FilePackOptions::SortKey::kName);
  EXPECT_EQ(menu.settings.sortDirection, SortDirection::kNormal);
  EXPECT_TRUE(menu.settings.killMissingFiles);
}

// What a dialog chose is what it shows when it opens again.
TEST(MenuTest, TheDialogsOpenOnTheOptionsChosenBefore) {
  MenuRun menu;
  // The first file dialog takes waits 1 to 5 and the first message dialog 7 and 8. The second
  // visits open at waits 10 and 14 and answer with Enter alone, so whatever they show was carried
  // over from the first.
  menu.push({key::kF3, key::kSpace, key::kEnter, key::kSpace, key::kEnter, 'y'});
  menu.push({key::kF5, key::kEnter, 'y'});
  menu.push({key::kF3, key::kEnter, key::kEnter, key::kEnter});
  menu.push({key::kF5, key::kEnter, key::kEnter, key::kF10});
  menu.run();
  EXPECT_EQ(menu.atWait(10).cursorColumn(), 19);  // Sort By: Name
  EXPECT_EQ(menu.atWait(11).cursorColumn(), 23);  // Sort Type: Reverse
  EXPECT_EQ(menu.atWait(11).cell(23, 22).attribute, textAttribute(0, 7));
  EXPECT_EQ(text(menu.atWait(12), 41, 23, 1), "Y");
  EXPECT_EQ(text(menu.atWait(15), 54, 22, 1), "Y");
  EXPECT_EQ(menu.settings.sortDirection, SortDirection::kReverse);
  EXPECT_TRUE(menu.settings.killPrivateRead);
}

TEST(MenuTest, ADayCountOf0ShowsEmptyAndEnterKeepsIt) {
  MenuRun menu;
  menu.push({key::kF1, '0', key::kEnter, key::kF5, key::kEnter, 'n', key::kF10});
  menu.run();
  // Waits 1 and 2 belong to the user dialog and wait 3 to the menu, so wait 4 is the message
  // dialog. Its label ends at column 37, and a day count of 0 leaves the field behind it blank
  // instead of showing a digit. Enter on the empty field must then store 0 again, not the default
  // of 30.
  EXPECT_EQ(text(menu.atWait(4), 38, 21, 3), "   ");
  EXPECT_EQ(menu.settings.dayLimit, 0);
}

TEST(MenuTest, TheBaseNumberQuestionTakesTheRangeOfTheBaseCount) {
  struct Case {
    int key;
    int fileBases;
    int messageBases;
    const char* prompt;
    const char* answer;
    const char* message;  // shown below the field, or nullptr
    int dialogKeys;       // Enter for each field of the option dialog
    const char* dialog;
  };
  // Zero is out of range in the F4 case because there are two bases, and 5 in the F2 case because
  // there are three. The "\r" in the answers is the Enter key.
  const Case cases[] = {
      {key::kF2, 3, 1, "Pack File Base Number: ", "5\r",
       "Error value must be in the range 1 to 3 - press any key to resume", 3,
       "File Compressor Options"},
      {key::kF4, 1, 2, "Pack Message Base Number: ", "0\r",
       "Error value must be in the range 1 to 2 - press any key to resume", 2,
       "Message Compressor Options"},
      // With one base 0 goes through: it selects all bases, that is base 1.
      {key::kF2, 1, 1, "Pack File Base Number: ", "0\r", nullptr, 3, "File Compressor Options"},
  };
  for (const Case& c : cases) {
    MenuRun menu;
    writeFileBases(menu.board, c.fileBases);
    writeMessageBases(menu.board, c.messageBases);
    menu.keyboard.push(c.key);
    menu.keyboard.pushText(c.answer);
    // One wait for the menu key plus one for each key of the answer: "5\r" makes 3, the wait right
    // after Enter, which shows either the range message or the option dialog.
    const std::size_t answered = 1 + std::string(c.answer).size();
    if (c.message != nullptr) {
      menu.keyboard.push('x');
      menu.keyboard.pushText("2\r");
    }
    // A refused answer costs three more keys: 'x' dismisses the message, then "2\r" answers the
    // question again. For "5\r" the dialog therefore opens at wait 6 instead of 3.
    const std::size_t dialogShown = c.message != nullptr ? answered + 3 : answered;
    for (int i = 0; i < c.dialogKeys; ++i)
      menu.keyboard.push(key::kEnter);
    menu.keyboard.push(key::kF10);
    menu.run();

    const std::string prompt = c.prompt;
    const Screen& question = menu.atWait(1);
    EXPECT_EQ(text(question, 5, 19, prompt.size() + 3), prompt + "1  ") << prompt;
    EXPECT_EQ(question.cell(5, 19).attribute, kLabel);
    if (c.message != nullptr) {
      // The message is centred on column 40. Its 65 characters halve to 32 in integer division, so
      // it starts at column 8.
      const std::string message = c.message;
      EXPECT_EQ(text(menu.atWait(answered), 40 - static_cast<int>(message.size() / 2), 20,
                     message.size()),
                message);
    }
    EXPECT_EQ(text(menu.atWait(dialogShown), 5, 19, std::string(c.dialog).size()), c.dialog)
        << prompt;
    const Screen& back = menu.keyboard.seen().back();
    EXPECT_TRUE(progressAreaClear(back));
    // Back at the menu the totals show base 1 of each kind again.
    EXPECT_EQ(text(back, 45, 8, 22), "Current File Base: 1  ");
    EXPECT_EQ(text(back, 45, 12, 25), "Current Message Base: 1  ");
  }
}

TEST(MenuTest, TheFileKeysPackTheBasesTheirQuestionsChose) {
  struct Case {
    const char* what;
    int fileBases;
    std::vector<int> keys;  // up to the key wait back at the menu
    Bytes base1;
    Bytes base2;  // empty: no second base
  };
  const int kEsc = key::kEscape, kEnter = key::kEnter, kSpace = key::kSpace;
  // The last three answers in the file cases are sort key, direction and the missing-file
  // question. Enter on that question keeps N, so the entries survive although their files are not
  // on disk. Where only one base was chosen, the other has to stay byte for byte as written.
  const Case cases[] = {
      {"F2 with Esc packs base 1; Enter on the first dialog sorts by date",
       2,
       {key::kF2, kEsc, kEnter, kEnter, kEnter},
       kByDate,
       kUnpacked},
      {"F2 with an empty answer packs base 1",
       2,
       {key::kF2, key::kDelete, kEnter, kSpace, kEnter, kEnter, kEnter},
       kByName,
       kUnpacked},
      {"F2 with 2 packs base 2",
       2,
       {key::kF2, '2', kEnter, kEnter, kSpace, kEnter, kEnter},
       kUnpacked,
       kByDateReversed},
      {"with one base, 0 packs all",
       1,
       {key::kF2, '0', kEnter, kEnter, kEnter, kEnter},
       kByDate,
       {}},
      {"F3 packs every base", 2, {key::kF3, kEnter, kEnter, kEnter}, kByDate, kByDate},
      {"F6 packs every file base",
       2,
       {key::kF6, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter},
       kByDate,
       kByDate},
  };
  for (const Case& c : cases) {
    MenuRun menu;
    writeFileBases(menu.board, c.fileBases, kUnpacked);
    for (int key : c.keys)
      menu.keyboard.push(key);
    menu.keyboard.push(key::kF10);
    menu.run();

    EXPECT_EQ(menu.board.readData("ZPFILES.1"), c.base1) << c.what;
    if (!c.base2.empty()) {
      EXPECT_EQ(menu.board.readData("ZPFILES.2"), c.base2) << c.what;
    }
    // Working files and the journal must be gone once a pack has finished.
    for (const char* leftover : {"FILES.REP", "ZPFILESN.1", "ZPFILESN.2", "VUROZURI.DAT"})
      EXPECT_FALSE(menu.board.dataExists(leftover)) << c.what << ": " << leftover;
    // Back at the menu the totals show file base 1 with its count now.
    const Screen& back = menu.keyboard.seen().back();
    EXPECT_EQ(text(back, 45, 8, 22), "Current File Base: 1  ") << c.what;
    // An unpacked base still counts its deleted entry, which gives 4; a pack drops it and leaves
    // 3. The case that packs base 2 is the one that expects 4 here.
    const int total = c.base1 == kUnpacked ? 4 : 3;
    EXPECT_EQ(text(back, 45, 9, 23), "Current File Total: " + std::to_string(total) + "  ")
        << c.what;
    EXPECT_TRUE(progressAreaClear(back)) << c.what;
    EXPECT_EQ(back.cursorShape(), CursorShape::kNormal) << c.what;
  }
}

TEST(MenuTest, TheMessageKeysPackTheBasesAndOptionsTheirQuestionsChose) {
  struct Case {
    const char* what;
    std::vector<int> keys;  // up to the key wait back at the menu
    std::vector<board::Message> base1;
    std::vector<board::Message> base2;
  };
  const int kEsc = key::kEscape, kEnter = key::kEnter;
  const std::vector<board::Message> all = {kYoung, kOld, kPrivateRead};
  // With the default of 30 days the 74 days old message goes, with 90 it stays. The read private
  // message is young enough for either limit, so only a 'y' to the last question removes it. In
  // the F6 case the 90 typed in the user dialog reaches the message dialog, where Enter accepts
  // it.
  const Case cases[] = {
      {"F4 with Esc packs base 1 with the defaults",
       {key::kF4, kEsc, kEnter, kEnter},
       {kYoung, kPrivateRead},
       all},
      {"F4 with 2 packs base 2 with the answers",
       {key::kF4, '2', kEnter, '9', '0', kEnter, 'y'},
       all,
       {kYoung, kOld}},
      {"F5 packs every base", {key::kF5, kEnter, 'y'}, {kYoung}, {kYoung}},
      {"F6 packs every base with the days of the last dialog",
       {key::kF6, '9', '0', kEnter, kEnter, kEnter, kEnter, kEnter, 'y'},
       {kYoung, kOld},
       {kYoung, kOld}},
  };
  for (const Case& c : cases) {
    MenuRun menu;
    writeMessageBases(menu.board, 2, all);
    for (int key : c.keys)
      menu.keyboard.push(key);
    menu.keyboard.push(key::kF10);
    menu.run();

    // The expected files are built from the surviving messages by the same builder that wrote the
    // board, so headers and texts are compared whole, not just counted.
    const board::MessageBaseFiles base1 = board::messageBase(c.base1);
    const board::MessageBaseFiles base2 = board::messageBase(c.base2);
    EXPECT_EQ(menu.board.readData("ZPHEADER.1"), base1.headers) << c.what;
    EXPECT_EQ(menu.board.readData("ZPMSG.1"), base1.texts) << c.what;
    EXPECT_EQ(menu.board.readData("ZPHEADER.2"), base2.headers) << c.what;
    EXPECT_EQ(menu.board.readData("ZPMSG.2"), base2.texts) << c.what;
    for (const char* leftover :
         {"HEADER.REP", "MSG.REP", "INDEX.REP", "HEADER.DAT", "MSG.DAT", "VUROZURI.DAT"})
      EXPECT_FALSE(menu.board.dataExists(leftover)) << c.what << ": " << leftover;
    const Screen& back = menu.keyboard.seen().back();
    EXPECT_EQ(text(back, 45, 12, 25), "Current Message Base: 1  ") << c.what;
    EXPECT_EQ(text(back, 45, 13, 26),
              "Current Message Total: " + std::to_string(c.base1.size()) + "  ")
        << c.what;
    EXPECT_TRUE(progressAreaClear(back)) << c.what;
  }
}

TEST(MenuTest, TheUserPackOfTheMenuStartsItsJournalWithMessageBase1) {
  // After a pack of message base 2 the next key sets the selection back to 1,
  // which the user pack's stage-1 journal records.
  MenuRun menu;
  writeMessageBases(menu.board, 2);
  menu.push({key::kF4, '2', key::kEnter, key::kEnter, key::kEnter});
  menu.push({key::kF1, key::kEnter, 'x'});  // 'x' answers the missing-file stop
  // Wait 5 is the menu after the pack of base 2. Taking the index away at this point leaves that
  // pack undisturbed and stops the following user pack on the missing file.
  menu.keyboard.atWait(5, [&] { menu.board.removeData("ZPINDEX.2"); });
  EXPECT_EQ(menu.run(), 1);
  // The stopped pack leaves its journal on disk, which is why its bytes can be read after the run.
  EXPECT_EQ(menu.board.readData("VUROZURI.DAT"), (Bytes{1, 1, 0, 1}));
}

TEST(MenuProgramTest, EveryPackKeyWritesWhatItsCommandLineWrites) {
  struct Case {
    const char* what;
    std::vector<int> keys;                           // up to the menu again
    std::vector<std::vector<std::string>> commands;  // the same packs from a script
  };
  const int kEsc = key::kEscape, kEnter = key::kEnter, kSpace = key::kSpace;
  const Case cases[] = {
      {"F1 with a day count", {key::kF1, '6', '0', kEnter}, {{"U", "D:60"}}},
      {"F1 with Esc", {key::kF1, kEsc}, {{"U"}}},
      {"F2 with a base and every option",
       {key::kF2, '2', kEnter, kSpace, kEnter, kSpace, kEnter, 'y'},
       {{"F", "B:2", "R", "K"}}},
      {"F3 on first use", {key::kF3, kEnter, kEnter, kEnter}, {{"F", "D"}}},
      {"F4 with a base and every option",
       {key::kF4, '3', kEnter, '1', '0', kEnter, 'y'},
       {{"M", "B:3", "D:10", "K"}}},
      {"F5 with the defaults", {key::kF5, kEnter, kEnter}, {{"M"}}},
      {"F6 with every option",
       {key::kF6, '4', '5', kEnter, kEnter, kSpace, kEnter, 'y', kEnter, 'y'},
       {{"U", "D:45"}, {"F", "D", "R", "K"}, {"M", "K", "D:45"}}},
  };
  for (const Case& c : cases) {
    TestBoard fromMenu;
    TestBoard fromScript;
    board::writeSampleBoard(fromMenu.root(), board::SampleOptions{});
    board::writeSampleBoard(fromScript.root(), board::SampleOptions{});
    const testing::DirectorySnapshot before = fromScript.snapshot();
    // Both boards must start out identical, or a difference after the packs would say nothing
    // about the menu. A mismatch ends the test at once.
    ASSERT_EQ(fromMenu.snapshot(), before);

    for (int key : c.keys)
      fromMenu.keyboard().push(key);
    fromMenu.keyboard().push(key::kF10);
    EXPECT_EQ(fromMenu.run({}).exitCode, 0) << c.what;
    EXPECT_EQ(fromMenu.keyboard().keysLeft(), 0u) << c.what;
    // F6 is matched by three separate runs in the menu's order: users, files, messages. The 45
    // days typed once in the menu have to be given to both the U and the M command.
    for (const std::vector<std::string>& command : c.commands)
      EXPECT_EQ(fromScript.run(command).exitCode, 0) << c.what;

    testing::DirectorySnapshot menuFiles = fromMenu.snapshot();
    testing::DirectorySnapshot scriptFiles = fromScript.snapshot();
    // Without this check a case would pass when neither side had packed anything.
    EXPECT_NE(scriptFiles, before) << c.what << ": the packs had nothing to do";
    // The sizes are compared before the loop because menuFiles[name] adds an empty entry for a
    // name the menu's board lacks, which would hide the difference in number.
    EXPECT_EQ(menuFiles.size(), scriptFiles.size()) << c.what;
    for (const auto& [name, bytes] : scriptFiles) {
      EXPECT_TRUE(menuFiles[name] == bytes)
          << c.what << ": " << name << ", " << testing::firstDifference(bytes, menuFiles[name]);
    }
  }
}

TEST(MenuProgramTest, F10EndsTheRunWithExitCode0AndAClearedScreen) {
  TestBoard board;
  board.writeMinimalBoard();
  board.keyboard().push(key::kF10);
  RunResult run = board.run({});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "");
  // Row 15 held the "Enter Choice: " prompt, so 80 blanks there show that the menu was wiped on
  // the way out.
  EXPECT_EQ(run.screen.rowText(15), std::string(80, ' '));
  EXPECT_EQ(board.keyboard().keysLeft(), 0u);
}

// A terminal that hangs up while a dialog waits starts no pack with answers
// nobody gave; one that hangs up at the menu ends it as F10 does.
TEST(MenuProgramTest, AHangUpEndsTheRunWithoutStartingAPack) {
  struct Case {
    std::vector<int> keys;
    int exitCode;
  };
  // In the F6 case the user dialog has already been answered when the hang-up comes in the file
  // dialog. The unchanged snapshot shows that not even the user pack was started.
  const Case cases[] = {
      {{key::kF1, key::kNone}, 1},
      {{key::kF6, key::kEnter, key::kNone}, 1},
      {{key::kF2, key::kNone}, 1},
      {{key::kNone}, 0},
  };
  for (const Case& c : cases) {
    TestBoard board;
    board.writeMinimalBoard();
    testing::DirectorySnapshot before = board.snapshot();
    for (int key : c.keys)
      board.keyboard().push(key);
    RunResult run = board.run({});
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(board.snapshot(), before);
    EXPECT_EQ(board.keyboard().keysLeft(), 0u);
  }
}

TEST(MenuProgramTest, WithoutATerminalOnBothSidesTheMenuIsRefusedBeforeAnyFile) {
  const std::string noTerminal =
      "voziza: the menu needs a terminal on standard input and standard output; to run a "
      "pack from a script, give a command letter (voziza U, voziza M or voziza F; voziza ? "
      "lists the options)\n";
  auto termLine = [](const std::string& problem) {
    return "voziza: the menu cannot be drawn on this terminal: " + problem +
           "; set TERM to the kind of terminal this is (for example xterm-256color, screen or "
           "linux) and start voziza again\n";
  };
  using Kind = TerminalTypeTrouble::Kind;
  struct Case {
    bool keyboard;
    bool screen;
    std::optional<TerminalTypeTrouble> trouble;  // what the backend found wrong with TERM
    std::string line;
  };
  // Trouble with TERM is reported only when standard input is a terminal. With the keyboard
  // missing as well, the general line is printed, since another TERM would not be enough to start
  // the menu.
  const Case cases[] = {
      {false, true, std::nullopt, noTerminal},
      {true, false, std::nullopt, noTerminal},
      {false, false, std::nullopt, noTerminal},
      {true, false, TerminalTypeTrouble{Kind::kCannotPlaceCursor, "dumb"},
       termLine("the description of TERM=dumb cannot place the cursor")},
      {true, false, TerminalTypeTrouble{Kind::kUnknown, "vt9000"},
       termLine("TERM=vt9000 names no terminal description on this system")},
      {true, false, TerminalTypeTrouble{Kind::kUnset, ""},
       termLine("TERM is not set, so the kind of terminal is unknown")},
      // Standard input is no terminal either: that is what stops the menu.
      {false, false, TerminalTypeTrouble{Kind::kCannotPlaceCursor, "dumb"}, noTerminal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TestBoard board;
    board.writeMinimalBoard();
    board.keyboard().setCanAnswer(c.keyboard);
    board.setScreenShown(c.screen);
    board.setTerminalTypeTrouble(c.trouble);
    auto files = board.makeFileSystem();
    // Wraps the real file system and logs the calls that reach it, so an empty log shows that the
    // refusal came before any file was touched.
    testing::FaultFileSystem faults(*files);
    RunResult run = board.run({}, faults);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.diagnostics, "");
    EXPECT_EQ(run.output, c.line);
    // GoogleTest evaluates the streamed part only when the check fails, so front() is not called
    // on an empty log.
    EXPECT_TRUE(faults.log().empty()) << faults.log().front();
    // A command letter still runs.
    EXPECT_EQ(board.run({"?"}).exitCode, 0);
  }
}

}  // namespace
}  // namespace voziza
