// SPDX-License-Identifier: GPL-3.0-or-later
// SAVE MEMORY BUFFER TO DISK.
#include <sys/stat.h>

#include <string>

#include "buffer/buffer_commands.h"
#include "buffer/load_save.h"
#include "platform/image_writer.h"
#include "platform/key_codes.h"
#include "platform/name_encoding.h"

namespace {
// Runs the save dialogue: each round asks for a name and a range, opens the file as new or as a
// replacement, writes the range and shows the outcome, until ESC at a prompt ends it. The outcome
// keeps a file that could not be opened apart from one whose writing failed, as each has its own
// notice.
enum class SaveOutcome { saved, notCreated, writeFailed };

// The range in the format the name's extension promises.
SaveOutcome write_range(MemoryBuffer& buffer, ImageWriter& writer, const char* name, uint32_t start, uint32_t end) {
  // Nothing is judged here; finish() must follow, and its answer alone decides between saved and
  // writeFailed.
  write_image(buffer, writer, image_format_for(name), start, end);
  return writer.finish() ? SaveOutcome::saved : SaveOutcome::writeFailed;
}

// Every failure of stat counts as "no such file", also a link whose target is missing; the caller
// then takes the open_new path.
bool file_exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// Where the outcome goes: "Ok !" or the notice that replaces it, with two beeps for a failure.
void report(Console& con, int row, SaveOutcome outcome) {
  switch (outcome) {
    case SaveOutcome::saved:
      con.put_text_at(row, 41, "Ok !");
      con.put_char(bel);
      return;
    case SaveOutcome::notCreated:
      con.put_text_at(row, 41, "CAN NOT CREATE FILE ! NOT SAVED.");
      con.beep_twice();
      return;
    case SaveOutcome::writeFailed:
      con.put_text_at(row, 41, "WRITE ERROR ! FILE NOT SAVED.");
      con.beep_twice();
      return;
  }
}
}  // namespace

void save_buffer_command(const BufferContext& ctx) {
  Console& con = ctx.console;
  con.open_short_panel("  SAVE :");
  for (;;) {
    char name[imageNameSize];
    uint32_t start = 0;
    uint32_t end = 0;
    if (!ask_save_range(ctx, name, start, end)) break;
    con.put_text_at(12, 41, "Saving now...");
    ImageWriter writer;
    const std::string path = typed_name_path(name);
    if (file_exists(path)) {
      con.put_text_at(14, 41, "FILE EXISTED! OVERRIDE(Y/N)?");
      const int key = con.read_menu_key();
      // Any key but Y or y goes back to the prompts before the writer has opened anything, so the
      // existing file stays as it is.
      if (Console::fold_upper(key) != 'Y') continue;
      con.put_char(uint8_t(key));
      // The range is written only when the open succeeded.
      const SaveOutcome outcome =
          writer.open_replace(path) ? write_range(ctx.buffer, writer, name, start, end) : SaveOutcome::notCreated;
      report(con, 15, outcome);
      con.put_text_at(16, 43, "Press any key to continue. ");
    } else {
      const SaveOutcome outcome =
          writer.open_new(path) ? write_range(ctx.buffer, writer, name, start, end) : SaveOutcome::notCreated;
      // Row 13 is free here, because the question on row 14 was not asked; the other branch
      // reports below it, on row 15.
      report(con, 13, outcome);
      con.put_text_at(16, 43, "Press any key to continue.  ");
    }
    con.get_key();
  }
  con.clear_window(4, 40, 23, 79);
}
