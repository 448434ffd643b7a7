// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/image_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "support/other_user.h"
#include "support/temp_dir.h"

namespace {

// A disk that is full after its first 100 bytes.
ssize_t full_after_100(int fd, const void* data, size_t count) {
  // The file offset serves as the count of bytes used, so the fake needs no state of its own. This
  // holds as long as the file is written in sequence from offset 0.
  const off_t at = lseek(fd, 0, SEEK_CUR);
  if (at >= 100) {
    errno = ENOSPC;
    return -1;
  }
  // A write across the limit is cut short, and only the next one fails: 256 bytes at offset 0 give
  // room 100 and a return of 100, then the call at offset 100 gets ENOSPC. A writer that took the
  // short count for success would go unnoticed otherwise.
  const size_t room = size_t(100 - at);
  return ::write(fd, data, count < room ? count : room);
}

// Dot files are counted too, since directory_iterator leaves out only "." and "..", so a temporary
// with a hidden name cannot slip past.
size_t entries_in(const std::string& folder) {
  return size_t(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// Longer than the 100 bytes the full disk takes, so a write through full_after_100 cannot
// complete.
const std::string image(256, 'i');
const uint8_t* bytes() { return reinterpret_cast<const uint8_t*>(image.data()); }

TEST(ImageWriter, FullDiskKeepsTheOldFileAndLeavesNoTemporary) {
  TempDir dir;
  dir.write("old.bin", "old contents");
  ImageWriter writer(full_after_100);
  ASSERT_TRUE(writer.open_replace(dir.file("old.bin")));
  EXPECT_FALSE(writer.write(bytes(), image.size()));
  // finish() has to remember the failed write. If it went ahead, the 100 bytes that fitted would
  // replace the old file.
  EXPECT_FALSE(writer.finish());
  EXPECT_EQ(dir.read("old.bin"), "old contents");
  EXPECT_EQ(entries_in(dir.path()), 1u);
}

TEST(ImageWriter, FullDiskRemovesTheNewFileItMade) {
  TempDir dir;
  ImageWriter writer(full_after_100);
  ASSERT_TRUE(writer.open_new(dir.file("new.bin")));
  EXPECT_FALSE(writer.write(bytes(), image.size()));
  EXPECT_FALSE(writer.finish());
  // There is no earlier file to fall back on here, so the partial file itself must go.
  EXPECT_FALSE(dir.exists("new.bin"));
}

TEST(ImageWriter, NewFileThatAppearedMeanwhileIsNotTouched) {
  TempDir dir;
  // The file is there before open_new, which stands for one created between a caller's check and
  // the open.
  dir.write("raced.bin", "someone else's");
  ImageWriter writer;
  EXPECT_FALSE(writer.open_new(dir.file("raced.bin")));
  // After a failed open, write and finish must also report failure, and neither may reach the file
  // that is there.
  EXPECT_FALSE(writer.write(bytes(), image.size()));
  EXPECT_FALSE(writer.finish());
  EXPECT_EQ(dir.read("raced.bin"), "someone else's");
}

// What replacing an existing name does, by what is there: refused, renamed over (a new inode),
// or written in place (the same inode, its links, owner and mode kept). Cases of another owner
// need root for chown; "the user" of a case is unprivileged (see support/other_user.h).
TEST(ImageWriter, ReplacingFollowsTheOwnerLinkAndModeRules) {
  // With linkReplaced the name stops being a link and becomes a file with the new image, while the
  // link's target keeps its old contents.
  enum Outcome { refused, renamed, inPlace, linkReplaced };
  struct Case {
    const char* what;
    bool needsRoot;
    // Makes the fixture in dir (world-writable, entered by the unprivileged user) and returns the
    // name to replace.
    std::string (*plant)(const TempDir& dir);
    Outcome outcome;
  };
  // Static, so that the lambdas of the table can use it without a capture; only a lambda without
  // captures converts to the function pointer plant.
  static const auto mine = [](const TempDir& d, const char* name, mode_t mode) {
    d.write(name, "old contents");
    // The owner is set before the mode because chown clears the set-user-ID bit of an executable
    // file on Linux, which would spoil the 04750 case.
    EXPECT_EQ(chown(d.file(name).c_str(), unprivileged_uid(), unprivileged_gid()), 0);
    EXPECT_EQ(chmod(d.file(name).c_str(), mode), 0);
    return d.file(name);
  };
  const Case cases[] = {
      {"own plain file", false, [](const TempDir& d) { return mine(d, "f.bin", 0640); }, renamed},
      {"own read-only file", false, [](const TempDir& d) { return mine(d, "f.bin", 0444); }, refused},
      {"own set-user-ID file", false, [](const TempDir& d) { return mine(d, "f.bin", 04750); }, inPlace},
      {"own file with a second name", false,
       [](const TempDir& d) {
         // A rename would give f.bin a new inode and leave other-name.bin with the old contents,
         // so a second name calls for writing in place.
         const std::string p = mine(d, "f.bin", 0644);
         EXPECT_EQ(link(p.c_str(), d.file("other-name.bin").c_str()), 0);
         return p;
       },
       inPlace},
      {"own writable file in a folder the user cannot write", false,
       [](const TempDir& d) {
         std::filesystem::create_directory(d.file("ro"));
         const std::string p = mine(d, "ro/f.bin", 0644);
         // As root the folder already belongs to root and the user has no write permission in it.
         // Without root the user owns the folder, so the write bit is taken away, and only after
         // the file has been made inside.
         if (!running_as_root()) {
           EXPECT_EQ(chmod(d.file("ro").c_str(), 0555), 0);
         }
         return p;
       },
       inPlace},
      {"another owner's writable file", true,
       [](const TempDir& d) {
         d.write("f.bin", "old contents");
         EXPECT_EQ(chmod(d.file("f.bin").c_str(), 0666), 0);
         return d.file("f.bin");  // root's own file, the user is another
       },
       inPlace},
      {"another owner's file the user may not write", true,
       [](const TempDir& d) {
         d.write("f.bin", "old contents");
         EXPECT_EQ(chmod(d.file("f.bin").c_str(), 0644), 0);
         return d.file("f.bin");
       },
       refused},
      {"own link to an own file", false,
       [](const TempDir& d) {
         mine(d, "target.bin", 0644);
         std::filesystem::create_symlink("target.bin", d.file("f.bin"));
         // lchown changes the owner of the link itself; chown would follow it to target.bin.
         EXPECT_EQ(lchown(d.file("f.bin").c_str(), unprivileged_uid(), unprivileged_gid()), 0);
         return d.file("f.bin");
       },
       renamed},
      {"link planted by another owner", true,
       [](const TempDir& d) {
         mine(d, "target.bin", 0644);
         std::filesystem::create_symlink("target.bin", d.file("f.bin"));
         return d.file("f.bin");  // root's link
       },
       linkReplaced},
      {"own link to another owner's file", true,
       [](const TempDir& d) {
         // The target is writable for everyone, so writing through the link would succeed. The
         // expected result shows that the target's owner decides, not the permission.
         d.write("target.bin", "old contents");
         EXPECT_EQ(chmod(d.file("target.bin").c_str(), 0666), 0);
         std::filesystem::create_symlink("target.bin", d.file("f.bin"));
         EXPECT_EQ(lchown(d.file("f.bin").c_str(), unprivileged_uid(), unprivileged_gid()), 0);
         return d.file("f.bin");
       },
       linkReplaced},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && !running_as_root()) continue;
    TempDir dir;
    // World-writable without the sticky bit: there a rename could replace anyone's file.
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    const std::string name = c.plant(dir);
    // Noted before the write, because linkReplaced turns the name into a regular file.
    const bool isLink = std::filesystem::is_symlink(name);
    const std::string file = isLink ? dir.file("target.bin") : name;
    struct stat before {};
    ASSERT_EQ(stat(file.c_str(), &before), 0);

    // The writer lives inside the lambda, so its destructor also runs with the user's rights. A
    // refusal may come from any of the three calls.
    const bool written = as_unprivileged_user([&] {
      ImageWriter writer;
      return writer.open_replace(name) && writer.write(bytes(), image.size()) && writer.finish();
    });
    // Gives the folder its write bit back so that its contents can be removed. In the cases
    // without "ro" the call fails, which does not matter.
    chmod(dir.file("ro").c_str(), 0755);

    EXPECT_EQ(written, c.outcome != refused);
    struct stat after {};
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    // This is about file, which for a link is the target: linkReplaced leaves that one with its
    // old contents.
    const bool replaced = c.outcome == renamed || c.outcome == inPlace;
    EXPECT_EQ(dir.read(file.substr(dir.path().size() + 1)), replaced ? image : "old contents");
    EXPECT_EQ(after.st_ino == before.st_ino, c.outcome != renamed) << "inode";
    // The whole mode is compared, set-user-ID bit included. Linux drops that bit when an ordinary
    // user writes to the file, so 04750 has to be restored after the data.
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_nlink, before.st_nlink);
    if (c.outcome == linkReplaced) {
      EXPECT_FALSE(std::filesystem::is_symlink(name));
      EXPECT_EQ(dir.read("f.bin"), image);
    }
    EXPECT_EQ(std::filesystem::is_symlink(name), isLink && c.outcome != linkReplaced);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      EXPECT_EQ(entry.path().filename().string().rfind(".eprog-save-", 0), std::string::npos) << "temporary left";
  }
}

TEST(ImageWriter, AbandonedWriteLeavesTheOldFile) {
  TempDir dir;
  dir.write("old.bin", "old contents");
  {
    // The inner block ends the writer's life without finish(), so the checks below see what its
    // destructor left behind.
    ImageWriter writer;
    ASSERT_TRUE(writer.open_replace(dir.file("old.bin")));
    ASSERT_TRUE(writer.write(bytes(), image.size()));
  }
  EXPECT_EQ(dir.read("old.bin"), "old contents");
  EXPECT_EQ(entries_in(dir.path()), 1u);
}

}  // namespace
