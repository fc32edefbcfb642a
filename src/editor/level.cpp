// The board is compiled column by column, rows within a column, every frame.
#include "editor/level.h"

#include <array>

#include "content/level_codec.h"
#include "editor/ed_object.h"
#include "editor/ed_verdict.h"
#include "platform/world.h"

namespace vm::editor {

// Compiles the objects on the board into a level string and a set of error bits each frame, then
// hands the string to the verdict if there is one. Objects are first sorted into a 15 by 9 grid;
// one pass over it yields both the records to write and the type counts behind the error bits.
int board_error(const int (&type_counts)[25]) {
  int error = 0;
  if (type_counts[0] != 1) error |= error_emitter;
  if (type_counts[2] != 1) error |= error_receiver;
  // A colour may be absent or come as a pair: three of type 21 (c = 2) set bit 4, value 16.
  for (int c = 0; c < 5; ++c) {
    const int n = type_counts[19 + c];
    if (n != 0 && n != 2) error |= 1 << (2 + c);
  }
  return error;
}

std::vector<std::string> error_lines(int error) {
  std::vector<std::string> lines;
  if (error & error_emitter) lines.push_back("ERROR: Falta emisor");
  if (error & error_receiver) lines.push_back("ERROR: Falta receptor");
  for (int c = 0; c < 5; ++c)
    if (error & (1 << (2 + c))) lines.push_back("ERROR: Teleport tipo " + std::to_string(c));
  return lines;
}

void level::step() {
  compile();
  if (ed_verdict* verdict = w().first<ed_verdict>()) verdict->consider(level_string);
}

void level::compile() {
  std::array<std::array<const ed_object*, 9>, 15> cells{};
  for (const ed_object* o : w().each<ed_object>(true)) {
    if (o->Adam) continue;
    // The cast truncates toward zero, so x = 40 also gives column 0; the exact comparison with the
    // cell's centre decides whether the object counts.
    const int i = int((o->x - 64) / 64), j = int((o->y - 128) / 64);
    if (i < 0 || i >= 15 || j < 0 || j >= 9) continue;
    if (o->x != cell_centre_x(i) || o->y != cell_centre_y(j)) continue;
    auto& cell = cells[std::size_t(i)][std::size_t(j)];
    // When objects share a cell, the first one met is kept, so a cell yields at most one record.
    if (!cell) cell = o;
  }
  int counts[25] = {};
  std::vector<game::element_record> records;
  for (int i = 0; i < 15; ++i) {
    for (int j = 0; j < 9; ++j) {
      const ed_object* o = cells[std::size_t(i)][std::size_t(j)];
      if (!o) continue;
      if (o->type >= 0 && o->type < 25) ++counts[o->type];
      records.push_back({i, j, o->type, o->byte});
    }
  }
  error = board_error(counts);
  level_string = game::write_level(records);
}

}  // namespace vm::editor
