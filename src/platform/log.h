// The debug log: plain lines, no levels or prefixes, to standard error and a log file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vm {

// Writes one line to standard error, to the log file when one is open, and to
// the in-memory capture when it is on (tests read it back).
void log_line(std::string_view line);

// Opens (truncating) the log file beside the saves. A failure is reported on
// standard error and the log carries on without a file.
void log_open_file(const std::string& path);
void log_close_file();

// In-memory capture of every line, for tests.
void log_capture(bool on);
const std::vector<std::string>& log_captured();
void log_clear_captured();

// Standard error can be silenced (tests keep the capture only).
void log_to_stderr(bool on);

}  // namespace vm
