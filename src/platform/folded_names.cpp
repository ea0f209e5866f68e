#include "platform/folded_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/directory_names.h"

namespace voziza {
namespace {

constexpr std::uint32_t kChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                   IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

char foldedCharacter(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Names with a-z folded to A-Z, in byte order (unsigned, as std::string
// compares), from character `from` on: the ones before are known to fold alike.
int compareFolded(std::string_view a, std::string_view b, std::size_t from = 0) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = std::min(from, common); i < common; ++i) {
    const auto x = static_cast<unsigned char>(foldedCharacter(a[i]));
    const auto y = static_cast<unsigned char>(foldedCharacter(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return 0;
}

// Other machines change these without inotify hearing of it.
bool onNetworkFileSystem(int descriptor) {
  struct statfs info;
  if (::fstatfs(descriptor, &info) != 0) return true;
  switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x65735546:  // FUSE (sshfs and the like)
    case 0x5346414F:  // AFS
    case 0x73757245:  // Coda
    case 0x564C:      // NCP
    case 0x01021997:  // 9P
    case 0x00C36400:  // Ceph
    case 0x01161970:  // GFS2
    case 0x7461636F:  // OCFS2
    case 0x0BD00BD0:  // Lustre
      return true;
    default:
      return false;
  }
}

// What stat() would say of an entry of this type: nothing for a symbolic
// link (stat() follows it) or an entry the file system gives no type.
FoldedMatch found(std::string name, unsigned char type) {
  FoldedMatch match{std::move(name), 0};
  match.kindKnown = type != DT_UNKNOWN && type != DT_LNK;
  match.kind = type == DT_DIR ? EntryKind::kDirectory : EntryKind::kFile;
  return match;
}

std::uint64_t foldedStartOf(std::string_view name) {
  std::uint64_t start = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    const auto c = i < name.size() ? static_cast<unsigned char>(foldedCharacter(name[i])) : 0U;
    start = (start << 8) | c;
  }
  return start;
}

}  // namespace

FoldedMatch scanForFoldedMatch(const std::string& directory, const std::string& name,
                               std::uint64_t* entriesRead) {
  DIR* listing = ::opendir(directory.c_str());
  if (listing == nullptr) return {{}, errno};
  std::string best;
  unsigned char bestType = DT_UNKNOWN;
  // A directory read only in part may hold an earlier match further on.
  const int error = readNames(listing, [&](std::string_view candidate, unsigned char type) {
    if (entriesRead != nullptr) ++*entriesRead;
    if (compareFolded(candidate, name) == 0 && (best.empty() || candidate < best)) {
      best = candidate;
      bestType = type;
    }
  });
  ::closedir(listing);
  if (error != 0) return {{}, error};
  if (best.empty()) return {};
  return found(best, bestType);
}

FoldedNames::~FoldedNames() {
  if (notifications_ < 0) return;
  // Watches removed one by one before their descriptor is closed are freed
  // at once; closing the descriptor with its watches on makes the kernel
  // wait, often some milliseconds, before the program can end.
  dropAll();
  ::close(notifications_);
}

FoldedMatch FoldedNames::match(const std::string& directory, const std::string& name) {
  struct stat info;
  if (::stat(directory.c_str(), &info) != 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return {};
    return {{}, error};
  }
  if (!S_ISDIR(info.st_mode)) return {};
  return match(directory, info, name);
}

FoldedMatch FoldedNames::match(const std::string& directory, const struct stat& info,
                               const std::string& name) {
  // Once another read would pass the mark, the directory is read to be
  // kept; a large directory is kept at once, unless the program has let go
  // of kept names (then its few lookups left are cheaper read than watched).
  Reads& reads = reads_[directory];
  Listing* listing = nullptr;
  if (reads.entries + reads.last >= kEntriesReadBeforeKeeping ||
      (!lettingGo_ && info.st_size >= kLargeDirectoryBytes)) {
    listing = listingOf(directory, info);
  }
  if (listing == nullptr) {
    std::uint64_t read = 0;
    FoldedMatch match = scanForFoldedMatch(directory, name, &read);
    reads.entries += read;
    reads.last = read;
    return match;
  }
  const std::vector<KeptName>& names = listing->names;
  const std::uint64_t foldedStart = foldedStartOf(name);
  auto first = std::lower_bound(names.begin(), names.end(), name,
                                [&](const KeptName& kept, const std::string& wanted) {
                                  return listing->compareFolded(kept, wanted, foldedStart) < 0;
                                });
  // Of the names that fold alike, the first that is still there.
  while (first != names.end() && first->gone &&
         listing->compareFolded(*first, name, foldedStart) == 0) {
    ++first;
  }
  if (first == names.end() || listing->compareFolded(*first, name, foldedStart) != 0) return {};
  return found(std::string(listing->nameOf(*first)), first->type);
}

FoldedNames::KeptName FoldedNames::Listing::add(std::string_view name, unsigned char type) {
  KeptName kept;
  kept.foldedStart = foldedStartOf(name);
  kept.offset = static_cast<std::uint32_t>(characters.size());
  kept.length = static_cast<std::uint16_t>(name.size());
  kept.type = type;
  characters.append(name);
  return kept;
}

bool FoldedNames::keptNames(const std::string& directory, std::vector<std::string>& names) {
  if (listings_.empty()) return false;
  struct stat info;
  if (::stat(directory.c_str(), &info) != 0) return false;
  applyPendingChanges();
  for (const Listing& kept : listings_) {
    if (kept.directory != directory) continue;
    // The path may now lead to another directory, which the watch does not
    // follow.
    if (kept.device != info.st_dev || kept.inode != info.st_ino) return false;
    names.clear();
    names.reserve(kept.names.size() - kept.gone);
    for (const KeptName& name : kept.names) {
      if (!name.gone) names.emplace_back(kept.nameOf(name));
    }
    std::sort(names.begin(), names.end());
    return true;
  }
  return false;
}

void FoldedNames::Listing::put(std::vector<KeptName>::iterator place, std::string_view name,
                               unsigned char type) {
  // No name lies between a place and the one before it: a name gone in
  // either can make room with the order kept.
  if (place != names.begin() && std::prev(place)->gone) {
    *std::prev(place) = add(name, type);
    --gone;
  } else if (place != names.end() && place->gone) {
    *place = add(name, type);
    --gone;
  } else {
    names.insert(place, add(name, type));
  }
}

void FoldedNames::Listing::markGone(std::vector<KeptName>::iterator place) {
  place->gone = true;
  // Once most names are gone, they are dropped, which lookups and listings
  // would otherwise step over.
  if (++gone > names.size() / 2) {
    std::erase_if(names, [](const KeptName& name) { return name.gone; });
    gone = 0;
  }
}

int FoldedNames::Listing::compareFolded(const KeptName& kept, std::string_view name,
                                        std::uint64_t foldedStart) const {
  if (kept.foldedStart != foldedStart) return kept.foldedStart < foldedStart ? -1 : 1;
  return voziza::compareFolded(nameOf(kept), name, 8);
}

bool FoldedNames::Listing::before(const KeptName& kept, std::string_view name,
                                  std::uint64_t foldedStart) const {
  const int order = compareFolded(kept, name, foldedStart);
  return order != 0 ? order < 0 : nameOf(kept) < name;
}

// The kept names of the directory, brought up to date, or nullptr when they
// cannot be kept.
FoldedNames::Listing* FoldedNames::listingOf(const std::string& directory,
                                             const struct stat& info) {
  if (unavailable_) return nullptr;
  if (notifications_ < 0) {
    notifications_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notifications_ < 0) {
      unavailable_ = true;
      return nullptr;
    }
  }
  applyPendingChanges();
  for (auto kept = listings_.begin(); kept != listings_.end(); ++kept) {
    if (kept->directory != directory) continue;
    // The path may now lead to another directory (one of its parents was
    // renamed, say), which the watch does not follow.
    if (kept->device != info.st_dev || kept->inode != info.st_ino) {
      drop(kept);
      break;
    }
    listings_.splice(listings_.begin(), listings_, kept);
    return &listings_.front();
  }
  Listing fresh;
  if (!readListing(directory, fresh)) return nullptr;
  for (const Listing& kept : listings_) {
    // The same directory under another path: keep one listing per watch.
    if (kept.watch == fresh.watch) return nullptr;
  }
  if (listings_.size() == kListingsKept) drop(std::prev(listings_.end()));
  listings_.push_front(std::move(fresh));
  return &listings_.front();
}

// Watches the directory, then reads it: a change made while it is read is
// reported too, and applying it twice does no harm.
bool FoldedNames::readListing(const std::string& directory, Listing& listing) {
  int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  struct stat opened;
  if (::fstat(descriptor, &opened) != 0 || onNetworkFileSystem(descriptor)) {
    ::close(descriptor);
    return false;
  }
  // Through the open descriptor, so that the watch is on the directory that
  // is read, whatever its path leads to by now.
  const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
  const int watch = ::inotify_add_watch(notifications_, self.c_str(), kChanges);
  if (watch < 0) {
    ::close(descriptor);
    return false;
  }
  DIR* entries = ::fdopendir(descriptor);
  if (entries == nullptr) {
    ::close(descriptor);
    ::inotify_rm_watch(notifications_, watch);
    return false;
  }
  listing.directory = directory;
  listing.device = opened.st_dev;
  listing.inode = opened.st_ino;
  listing.watch = watch;
  const bool complete = readNames(entries, [&](std::string_view name, unsigned char type) {
                          listing.names.push_back(listing.add(name, type));
                        }) == 0;
  ::closedir(entries);
  if (!complete) {
    ::inotify_rm_watch(notifications_, watch);
    return false;
  }
  std::sort(listing.names.begin(), listing.names.end(),
            [&listing](const KeptName& a, const KeptName& b) {
              return listing.before(a, listing.nameOf(b), b.foldedStart);
            });
  return true;
}

void FoldedNames::applyPendingChanges() {
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(notifications_, buffer, sizeof buffer);
    if (got <= 0) {
      // Nothing pending (EAGAIN). Any other failure leaves the changes
      // unknown, so nothing kept can be trusted.
      if (got < 0 && errno != EAGAIN && errno != EINTR) dropAll();
      return;
    }
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->mask & IN_Q_OVERFLOW) {
        dropAll();
        continue;
      }
      auto kept = std::find_if(listings_.begin(), listings_.end(),
                               [&](const Listing& l) { return l.watch == event->wd; });
      if (kept == listings_.end()) continue;
      if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) {
        drop(kept);
        continue;
      }
      if (event->len == 0) continue;
      const std::string name(event->name);
      std::vector<KeptName>& names = kept->names;
      const std::uint64_t foldedStart = foldedStartOf(name);
      auto place = std::lower_bound(names.begin(), names.end(), name,
                                    [&](const KeptName& keptName, const std::string& wanted) {
                                      return kept->before(keptName, wanted, foldedStart);
                                    });
      const bool present = place != names.end() && kept->nameOf(*place) == name;
      // A name that comes anew may be another kind of entry than the one
      // it replaces; of those that are no directory, inotify does not say
      // which are symbolic links.
      const unsigned char type = (event->mask & IN_ISDIR) != 0 ? DT_DIR : DT_UNKNOWN;
      if (event->mask & (IN_CREATE | IN_MOVED_TO)) {
        if (!present) {
          kept->put(place, name, type);
        } else {
          place->type = type;
          if (place->gone) {
            place->gone = false;
            --kept->gone;
          }
        }
      } else if ((event->mask & (IN_DELETE | IN_MOVED_FROM)) && present && !place->gone) {
        kept->markGone(place);
      }
    }
  }
}

void FoldedNames::letGo() {
  dropAll();
  reads_.clear();
  lettingGo_ = true;
}

void FoldedNames::drop(std::list<Listing>::iterator listing) {
  ::inotify_rm_watch(notifications_, listing->watch);
  listings_.erase(listing);
}

void FoldedNames::dropAll() {
  while (!listings_.empty())
    drop(listings_.begin());
}

}  // namespace voziza
