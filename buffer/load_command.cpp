// LOAD OBJ FILE TO MEMORY BUFFER.
#include "buffer/buffer_commands.h"
#include "buffer/image_file.h"
#include "buffer/image_messages.h"
#include "buffer/load_save.h"
#include "platform/key_codes.h"

namespace {
void place(Console& con, int row, int col, const char* text) {
  con.set_cursor(row, col);
  con.put_text(text);
}
}  // namespace

void load_buffer_command(const BufferContext& ctx) {
  Console& con = ctx.console;
  con.open_short_panel("  LOAD :");
  for (;;) {
    char name[imageNameSize];
    uint32_t start = 0;
    if (ask_load_target(ctx, name, start) != 0) break;
    place(con, 10, 41, "Loading now...");
    const ImageLoad load = load_image(ctx.buffer, name, start);
    if (load.ok()) {
      place(con, 11, 41, "Ok !");
      con.put_char(bel);
      // A HEX or S-record file lands where its addresses say: the user needs to know where.
      if (load.format != ImageFormat::binary) place(con, 12, 41, image_loaded_text(load.read).c_str());
    } else {
      place(con, 11, 41, load.opened ? image_error_text(load).c_str() : "FILE NOT FOUND !");
      con.beep_twice();
    }
    place(con, 14, 43, "Press any key to continue.  ");
    con.get_key();
  }
  con.clear_window(4, 40, 23, 79);
}
