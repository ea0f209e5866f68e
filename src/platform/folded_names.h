// Looking names up in host directories as DOS does when the exact name is
// not there: the first entry in byte order that equals the name with a-z
// folded to A-Z.
//
// Reading a whole directory for every name that is not in it would make a
// pack of a file base whose files lie in one large directory quadratic. So
// once the lookups in a directory have read many entries, its names are read
// once more and kept (a large directory's at its first lookup), sorted by
// folded name, with the type of entry readdir() gives each, under an inotify
// watch that reports every later change to it, by this program or any other;
// each change is applied to the names kept before the next lookup or listing,
// which therefore sees the directory as it is. Until then a lookup
// reads the directory: a watch and the names it keeps cost more than a few
// reads of a small directory. A watch is taken off before the inotify
// descriptor is closed: closing it with watches on makes the kernel wait,
// often ten milliseconds or more, before the program can end. A directory
// that cannot be watched, or that lies on a network file system (where
// inotify does not see what other machines change), is always read. A few
// directories are kept, the ones used last.
//
// A directory that cannot be read (no read permission, a failing disk, no
// descriptor left) is reported as such: then nothing is known of its names.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace voziza {

// The outcome of a folded lookup.
struct FoldedMatch {
  std::string name;  // the entry found; empty when there is none
  int error = 0;     // the errno of a failure to read the directory; then name is empty
  // What stat() would say the entry found is, when the directory's listing
  // tells (not for a symbolic link, which stat() follows).
  bool kindKnown = false;
  EntryKind kind = EntryKind::kNone;
};

class FoldedNames {
 public:
  FoldedNames() = default;
  ~FoldedNames();
  FoldedNames(const FoldedNames&) = delete;
  FoldedNames& operator=(const FoldedNames&) = delete;

  // The first entry of the host directory, in byte order, that equals `name`
  // with a-z folded to A-Z. A directory that is not there, or that is no
  // directory, holds no entry; one that cannot be looked at or read is an
  // error.
  FoldedMatch match(const std::string& directory, const std::string& name);
  // The same, with what stat() just said of the directory.
  FoldedMatch match(const std::string& directory, const struct stat& info, const std::string& name);
  // Every entry of the host directory in byte order, from its kept names,
  // when they are kept; false when the directory must be read.
  bool keptNames(const std::string& directory, std::vector<std::string>& names);

  // Drops every kept directory and its watch, and starts counting reads
  // anew, for a program that looks up no more names for a while: the system
  // frees a dropped watch in the background, while the program goes on. From
  // then on a directory is kept only once lookups have read it often, large
  // or not: a watch taken for a last lookup or two would have to be freed
  // again while the program ends.
  void letGo();

 private:
  // A name of a kept directory: its place in the listing's characters, its
  // first 8 characters folded (NUL-padded, the first the highest byte), which
  // order most pairs of names without looking further, and the type
  // readdir() gives it (DT_UNKNOWN: ask stat()). A name that goes keeps its
  // place, marked gone, for a name that comes there later.
  struct KeptName {
    std::uint64_t foldedStart = 0;
    std::uint32_t offset = 0;
    std::uint16_t length = 0;
    unsigned char type = 0;
    bool gone = false;
  };
  struct Listing {
    std::string directory;
    dev_t device = 0;
    ino_t inode = 0;
    int watch = -1;
    std::string characters;  // the names, one after the other
    // In folded order, equal ones in byte order. A pack that renames or
    // erases every file of a large directory changes it once per file: a
    // name gone that stays in its place, and a name that comes into the place
    // of one gone next to it, move no other.
    std::vector<KeptName> names;
    std::size_t gone = 0;  // of the names, the ones gone
    std::string_view nameOf(const KeptName& name) const {
      return std::string_view(characters).substr(name.offset, name.length);
    }
    KeptName add(std::string_view name, unsigned char type);
    // A name that comes, to go before `place` in the order.
    void put(std::vector<KeptName>::iterator place, std::string_view name, unsigned char type);
    void markGone(std::vector<KeptName>::iterator place);
    // Whether `kept` comes before `name` in the order of `names`: folded
    // names in byte order, names that fold alike in byte order among
    // themselves. `foldedStart` is that of `name`.
    bool before(const KeptName& kept, std::string_view name, std::uint64_t foldedStart) const;
    int compareFolded(const KeptName& kept, std::string_view name, std::uint64_t foldedStart) const;
  };

  static constexpr std::size_t kListingsKept = 4;
  // The entries that lookups in one directory read before its names are kept:
  // about two reads of a data directory with a thousand base files, which a
  // pack looks into for every backup, work file and journal it does not find.
  static constexpr std::uint64_t kEntriesReadBeforeKeeping = 2048;
  // A directory this large, as stat() gives its size, is kept at its first
  // lookup: ext4 gives some 30 to 36 bytes a name of a dozen characters,
  // tmpfs 20, so that it holds some 700 to 1,200 names, too many to read
  // even once more. A pack then reads a data directory with a thousand base
  // files once, listings of it included.
  static constexpr off_t kLargeDirectoryBytes = 24 * 1024;

  Listing* listingOf(const std::string& directory, const struct stat& info);
  bool readListing(const std::string& directory, Listing& listing);
  void applyPendingChanges();
  void drop(std::list<Listing>::iterator listing);
  void dropAll();

  int notifications_ = -1;  // the inotify descriptor, opened at the first lookup
  bool unavailable_ = false;
  bool lettingGo_ = false;       // kept names were let go: no large directory is kept at once
  std::list<Listing> listings_;  // the one used last first
  // What lookups have read of each directory: all entries, and at the last read.
  struct Reads {
    std::uint64_t entries = 0;
    std::uint64_t last = 0;
  };
  std::map<std::string, Reads> reads_;
};

// The same lookup by reading the directory through, for a directory whose
// names are not kept.
// The entries read are added to `entriesRead` when it is given.
FoldedMatch scanForFoldedMatch(const std::string& directory, const std::string& name,
                               std::uint64_t* entriesRead = nullptr);

}  // namespace voziza
