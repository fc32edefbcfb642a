// Whether the board in the editor can be won, worked out by the job service off the frame.
#pragma once

#include <string>
#include <vector>

#include "platform/entity.h"
#include "platform/jobs.h"

namespace vm::editor {

// A mirror of a solution and the position (its byte 0) it is turned to in that solution.
struct hint_mark {
  int column = 0;
  int row = 0;
  int position = 0;
};

struct board_verdict {
  enum class kind { none, pending, solved, not_proven, unsolvable };
  kind outcome = kind::none;
  int turns = -1;                // solved: the fewest turns of a win on the clock
  std::vector<hint_mark> hints;  // solved: each mirror the shortest win turns, and where to
  std::string level_string;      // the board this verdict is about
};

// The level box's line: "resoluble en N giros", "sin prueba", "irresoluble", or while the
// search runs "comprobando..."; empty before any board was considered.
std::string verdict_line(const board_verdict& v);

// The job's work: checks `level_string` with the solver and finishes with a board_verdict.
// It owns its copy of the string and stops early when its stop token is raised.
job_work verdict_work(std::string level_string);

// The editor's verdict keeper (one per editor scene). The level compiler hands it the board's
// string every frame; a changed string is sent to the job service (kind "verdict"), the newest
// replacing a stale request, and the answer arrives as an asynchronous event. With
// `show_hints` it draws each hinted mirror's target position over the editor board.
class ed_verdict final : public entity {
 public:
  void consider(const std::string& level_string);
  const board_verdict& current() const { return current_; }
  bool show_hints = false;

  void async(const async_event& ev) override;
  void draw(gfx& g) override;

 private:
  board_verdict current_;
  std::string asked_;
  job_id pending_ = -1;
};

}  // namespace vm::editor
