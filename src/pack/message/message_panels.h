// The main screen's view of a message base pack: its three progress panels,
// each filling the progress area (columns 3 to 79, rows 18 to 24), and the
// totals panel's current message base and message count. One observer of
// the pack's progress (message_pack_progress.h).
//
// The message panel shows the operation, the message number and total, its
// writer, its addressee and its status; the user panel the operation, the
// user number and total and the user's last message read; the mail panel the
// operation, the message number and total, the addressee, and a "Status: "
// label that never gets a value.
//
// Every number is followed by blanks that wipe out the digits of a longer
// earlier one. The message number's five blanks run over the "O" of "Of: "
// once the number has four digits; the board's screen does the same. The
// mail panel writes each addressee over the one before without clearing it,
// so that the tail of a longer earlier name stays standing.
#pragma once

#include <cstdint>
#include <string_view>

#include "pack/message/message_pack_progress.h"
#include "pack/pack_context.h"

namespace voziza {

class MessagePackPanels final : public MessagePackProgress {
 public:
  // This observer keeps the totals panel's messageBase and messageCount.
  explicit MessagePackPanels(PackContext& context) : context_(context) {}

  void baseBegins(unsigned base) override;
  void stepBegins(Step step) override;
  void totalIs(std::uint32_t total) override;
  void mailPointerLoaded(std::uint32_t user, std::uint16_t pointer) override;
  void messageBegins(std::uint32_t number) override;
  void messageRead(std::string_view from, std::string_view to) override;
  void messageDecided(MessageDecision decision, bool hasText, std::uint32_t messagesKept) override;
  void messageDone() override;
  void newMailCounted(std::uint32_t number, const SortName& to) override;
  void mailEntryBegins(std::uint32_t user) override;
  void mailEntryWritten(std::uint16_t pointer) override;
  void finished() override;

 private:
  enum class Panel { kNone, kMessage, kUser, kMail };

  void draw(Panel panel);

  PackContext& context_;
  Panel panel_ = Panel::kNone;
};

}  // namespace voziza
