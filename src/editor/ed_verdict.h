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
  std::string why;  // not_proven: "budget", "time", "stopped", a board error...; unsolvable: why
};

// The level box's line: "resoluble en N giros", "sin prueba", "irresoluble", or while the
// search runs "comprobando..."; empty before any board was considered.
std::string verdict_line(const board_verdict& v);

// The job's work: checks `level_string` with the solver and finishes with a board_verdict.
// It owns its copy of the string and stops early when its stop token is raised. Its search is
// held to a few seconds and the level checker's default budget of boards, so a stale search
// gives the worker back soon even where nobody stops it. A hint's position is where the mirror
// ends in the win; one that ends at 0 is given as 16, the same line, since byte 0 = 0 makes a
// mirror start anywhere. Mirrors that turn by themselves end nowhere fixed and get no hint.
job_work verdict_work(std::string level_string);

// The editor's verdict keeper (one per editor scene). The level compiler hands it the board's
// string every frame; a changed string is sent to the job service (kind "verdict"), the newest
// replacing a stale request, and the answer arrives as an asynchronous event. With
// `show_hints` it draws each hinted mirror's target position over the editor board. It stands
// where no box of the top bar suspends it (beside the level compiler, say), since a suspended
// entity hears no answers and draws nothing.
class ed_verdict final : public entity {
 public:
  void consider(const std::string& level_string);
  const board_verdict& current() const { return current_; }
  bool show_hints = false;

  void create() override;
  void async(const async_event& ev) override;
  void draw(gfx& g) override;
  void removed() override;

 private:
  board_verdict current_;
  std::string asked_;
  bool asked_once_ = false;
  job_id pending_ = -1;
  std::vector<int> hint_turns_;  // each hint's turns from the board's byte 0, signed
};

}  // namespace vm::editor
