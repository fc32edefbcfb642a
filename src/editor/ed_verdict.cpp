// The editor's verdict on its board: the job that searches it and the entity that keeps it.
#include "editor/ed_verdict.h"

namespace vm::editor {

std::string verdict_line(const board_verdict& v) {
  switch (v.outcome) {
    case board_verdict::kind::none:
      return "";
    case board_verdict::kind::pending:
      return "comprobando...";
    case board_verdict::kind::solved:
      return "resoluble en " + std::to_string(v.turns) + " giros";
    case board_verdict::kind::not_proven:
      return "sin prueba";
    case board_verdict::kind::unsolvable:
      return "irresoluble";
  }
  return "";
}

}  // namespace vm::editor
