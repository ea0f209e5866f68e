// Every observer interface of a pack has a silent observer that answers
// every event (progress.h): one that misses an event added to its
// interface does not build.
#include <type_traits>

#include "pack/file/file_pack_progress.h"
#include "pack/message/message_pack_progress.h"
#include "pack/progress.h"
#include "pack/user/user_pack_progress.h"

namespace voziza {

static_assert(!std::is_abstract_v<SilentUserPackProgress>);
static_assert(!std::is_abstract_v<SilentMessagePackProgress>);
static_assert(!std::is_abstract_v<SilentFilePackProgress>);

}  // namespace voziza
