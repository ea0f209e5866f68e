// The progress of a message base pack (the convention of pack/progress.h).
//
// The panels it feeds: the message, user and mail panels and the totals
// panel's current message base and message count (message_panels.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "pack/message/message_decision.h"
#include "pack/progress.h"
#include "pack/sort_name.h"

namespace voziza {

class MessagePackProgress {
 public:
  // The steps of one base, in their order.
  enum class Step {
    kCheckingFreeSpace,  // message panel: the board's free-space test
    kBackingUp,          // message panel: the three files renamed to their backups
    kReadingIndex,       // user panel: the mail pointers loaded from the old index
    kPackingMessages,    // message panel: the copying pass
    kUpdatingPointers,   // mail panel: the new mail counted on the kept messages
    kWritingIndex,       // user panel: the new ZPINDEX.n
    kDeletingBackups,    // message panel
  };

  virtual ~MessagePackProgress() = default;

  // The pack of this base begins (a run over every base packs one after
  // the other), before its plan is made.
  virtual void baseBegins(unsigned base) = 0;
  // A step begins: its panel and its operation text.
  virtual void stepBegins(Step step) = 0;
  // The total behind "Of: ": the old message count while packing, the new
  // one while counting new mail, the users while reading and writing the
  // mail index.
  virtual void totalIs(std::uint32_t total) = 0;
  // Reading the index: user `user` and the mail pointer loaded for it.
  virtual void mailPointerLoaded(std::uint32_t user, std::uint16_t pointer) = 0;
  // Packing: message `number` of HEADER.REP is read next.
  virtual void messageBegins(std::uint32_t number) = 0;
  // Packing: the message was read; its writer and addressee.
  virtual void messageRead(std::string_view from, std::string_view to) = 0;
  // Packing: what the pack does with the message, before its text is
  // copied (a kept message without text is dropped without a status:
  // `hasText` false), and the messages kept so far, this one included.
  virtual void messageDecided(MessageDecision decision, bool hasText,
                              std::uint32_t messagesKept) = 0;
  // Packing: the message is copied or dropped.
  virtual void messageDone() = 0;
  // Updating pointers: message `number` of the new base and its addressee
  // (its first 20 characters, which a panel shows), as new mail is counted
  // on it.
  virtual void newMailCounted(std::uint32_t number, const SortName& to) = 0;
  // Writing the index: the entry of user `user` is written next.
  virtual void mailEntryBegins(std::uint32_t user) = 0;
  // Writing the index: that entry was written with this mail pointer.
  virtual void mailEntryWritten(std::uint16_t pointer) = 0;
  // The base is done, or every base of the run: the progress area is cleared.
  virtual void finished() = 0;
};

// Nothing shown.
class SilentMessagePackProgress final : public MessagePackProgress {
 public:
  void baseBegins(unsigned) override {}
  void stepBegins(Step) override {}
  void totalIs(std::uint32_t) override {}
  void mailPointerLoaded(std::uint32_t, std::uint16_t) override {}
  void messageBegins(std::uint32_t) override {}
  void messageRead(std::string_view, std::string_view) override {}
  void messageDecided(MessageDecision, bool, std::uint32_t) override {}
  void messageDone() override {}
  void newMailCounted(std::uint32_t, const SortName&) override {}
  void mailEntryBegins(std::uint32_t) override {}
  void mailEntryWritten(std::uint16_t) override {}
  void finished() override {}
};

}  // namespace voziza
