#include "platform/image_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace {

// A disk that is full after its first 100 bytes.
ssize_t full_after_100(int fd, const void* data, size_t count) {
  const off_t at = lseek(fd, 0, SEEK_CUR);
  if (at >= 100) {
    errno = ENOSPC;
    return -1;
  }
  const size_t room = size_t(100 - at);
  return ::write(fd, data, count < room ? count : room);
}

size_t entries_in(const std::string& folder) {
  return size_t(std::distance(std::filesystem::directory_iterator(folder), {}));
}

const std::string image(256, 'i');
const uint8_t* bytes() { return reinterpret_cast<const uint8_t*>(image.data()); }

TEST(ImageWriter, FullDiskKeepsTheOldFileAndLeavesNoTemporary) {
  TempDir dir;
  dir.write("old.bin", "old contents");
  ImageWriter writer(full_after_100);
  ASSERT_TRUE(writer.open_replace(dir.file("old.bin")));
  EXPECT_FALSE(writer.write(bytes(), image.size()));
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
  EXPECT_FALSE(dir.exists("new.bin"));
}

TEST(ImageWriter, NewFileThatAppearedMeanwhileIsNotTouched) {
  TempDir dir;
  dir.write("raced.bin", "someone else's");
  ImageWriter writer;
  EXPECT_FALSE(writer.open_new(dir.file("raced.bin")));
  EXPECT_FALSE(writer.write(bytes(), image.size()));
  EXPECT_FALSE(writer.finish());
  EXPECT_EQ(dir.read("raced.bin"), "someone else's");
}

TEST(ImageWriter, ReplacingThroughALinkReplacesTheFileItNames) {
  TempDir dir;
  dir.write("real.bin", "old");
  std::filesystem::create_symlink("real.bin", dir.file("link.bin"));
  ImageWriter writer;
  ASSERT_TRUE(writer.open_replace(dir.file("link.bin")));
  ASSERT_TRUE(writer.write(bytes(), image.size()));
  ASSERT_TRUE(writer.finish());
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.bin")));
  EXPECT_EQ(dir.read("real.bin"), image);
}

TEST(ImageWriter, AbandonedWriteLeavesTheOldFile) {
  TempDir dir;
  dir.write("old.bin", "old contents");
  {
    ImageWriter writer;
    ASSERT_TRUE(writer.open_replace(dir.file("old.bin")));
    ASSERT_TRUE(writer.write(bytes(), image.size()));
  }
  EXPECT_EQ(dir.read("old.bin"), "old contents");
  EXPECT_EQ(entries_in(dir.path()), 1u);
}

}  // namespace
