// SPDX-License-Identifier: GPL-3.0-or-later
// LOAD OBJ FILE TO MEMORY BUFFER.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "buffer/buffer_commands.h"
#include "buffer/image_messages.h"
#include "buffer/load_save.h"
#include "platform/key_codes.h"
#include "platform/name_encoding.h"

namespace {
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
}  // namespace

ImageLoad load_image_file(MemoryBuffer& buffer, const char* name, uint32_t start) {
  FILE* file = open_image_for_reading(typed_name_path(name));
  if (!file) return {};
  const ImageLoad load = read_image(buffer, file, image_format_for(name), start);
  std::fclose(file);
  return load;
}

void load_buffer_command(const BufferContext& ctx) {
  Console& con = ctx.console;
  con.open_short_panel("  LOAD :");
  for (;;) {
    char name[imageNameSize];
    uint32_t start = 0;
    if (!ask_load_target(ctx, name, start)) break;
    con.put_text_at(10, 41, "Loading now...");
    const ImageLoad load = load_image_file(ctx.buffer, name, start);
    if (load.ok()) {
      con.put_text_at(11, 41, "Ok !");
      con.put_char(bel);
      // A HEX or S-record file lands where its addresses say: the user needs to know where.
      if (load.format != ImageFormat::binary) con.put_text_at(12, 41, image_loaded_text(load.read).c_str());
    } else {
      con.put_text_at(11, 41, load.opened ? image_error_text(load).c_str() : "FILE NOT FOUND !");
      con.beep_twice();
    }
    con.put_text_at(14, 43, "Press any key to continue.  ");
    con.get_key();
  }
  con.clear_window(4, 40, 23, 79);
}
