// SPDX-License-Identifier: GPL-3.0-or-later
// LOAD OBJ FILE TO MEMORY BUFFER.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "buffer/buffer_commands.h"
#include "buffer/load_save.h"
#include "platform/key_codes.h"
#include "platform/name_encoding.h"

namespace {
void place(Console& con, int row, int col, const char* text) {
  con.set_cursor(row, col);
  con.put_text(text);
}

// Without blocking at the open: a FIFO that nobody writes would hold "Loading now..." for ever.
// A folder opens on Linux, and every read of it then fails; a FIFO or a socket is no image
// either. A character device (/dev/zero) is read like a file.
FILE* open_image_for_reading(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  FILE* file = ::fdopen(fd, "rb");
  if (!file) ::close(fd);
  return file;
}

// Stores a record at a.., leaving out what lies at or beyond the buffer's end.
void store_record(MemoryBuffer& buffer, uint32_t a, const uint8_t* record, uint32_t count) {
  for (uint32_t i = 0; i < count && a + i < buffer.sizeBytes; ++i) buffer.buffer_at(a + i) = record[i];
}
}  // namespace

bool load_image_file(MemoryBuffer& buffer, const char* name, uint32_t start) {
  FILE* file = open_image_for_reading(typed_name_path(name));
  if (!file) return false;
  uint8_t record[imageRecordBytes];
  uint32_t a = start;
  for (bool first = true;; first = false) {
    std::memset(record, 0xff, sizeof record);
    const size_t got = std::fread(record, 1, sizeof record, file);
    if (first && got == 0 && std::ferror(file)) {
      std::fclose(file);
      return false;
    }
    // A short record (end of file, or a read error, which counts the same) is stored whole with
    // its FFh padding.
    store_record(buffer, a, record, imageRecordBytes);
    if (got < sizeof record || a + imageRecordBytes >= buffer.sizeBytes) break;
    a += imageRecordBytes;
  }
  std::fclose(file);
  return true;
}

void load_buffer_command(const BufferContext& ctx) {
  Console& con = ctx.console;
  con.open_short_panel("  LOAD :");
  for (;;) {
    char name[imageNameSize];
    uint32_t start = 0;
    if (ask_load_target(ctx, name, start) != 0) break;
    place(con, 10, 41, "Loading now...");
    if (load_image_file(ctx.buffer, name, start)) {
      place(con, 11, 41, "Ok !");
      con.put_char(bel);
    } else {
      place(con, 11, 41, "FILE NOT FOUND !");
      con.beep_twice();
    }
    place(con, 14, 43, "Press any key to continue.  ");
    con.get_key();
  }
  con.clear_window(4, 40, 23, 79);
}
