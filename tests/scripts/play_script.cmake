# Plays a recorded input script through the real game, headless, and checks its report.
# -DGAME=<voltmender> [-DLEVEL=<n>] -DSCRIPT=<file> -DFRAMES=<n> -DWORK=<dir>
# -DEXPECT="key=value;record.perc=100" (paths into the JSON report, numbers compared as numbers)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
# Without a LEVEL the run starts as a player's does: splash, then the title screen.
set(level_args "")
if(DEFINED LEVEL AND NOT LEVEL STREQUAL "")
  set(level_args --level ${LEVEL})
endif()
execute_process(
  COMMAND "${GAME}" --headless ${level_args} --script "${SCRIPT}" --frames ${FRAMES}
          --save-dir "${WORK}" --report "${WORK}/report.json"
  RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the game exited with ${code}")
endif()
file(READ "${WORK}/report.json" report)
foreach(pair IN LISTS EXPECT)
  string(REPLACE "=" ";" kv "${pair}")
  list(GET kv 0 path)
  list(GET kv 1 want)
  string(REPLACE "." ";" keys "${path}")
  string(JSON got ERROR_VARIABLE err GET "${report}" ${keys})
  if(err)
    message(FATAL_ERROR "the report has no ${path}: ${report}")
  endif()
  if(want MATCHES "^-?[0-9]+$")
    # Whole numbers are written as reals ("3.0"): compare their whole part.
    string(REGEX REPLACE "\\.0+$" "" got_whole "${got}")
    if(NOT got_whole STREQUAL want)
      message(FATAL_ERROR "${path} is ${got}, not ${want}: ${report}")
    endif()
  elseif(NOT got STREQUAL want)
    message(FATAL_ERROR "${path} is ${got}, not ${want}: ${report}")
  endif()
endforeach()
message(STATUS "${SCRIPT}: ${report}")
