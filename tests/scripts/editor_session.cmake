# Runs tests/scripts/editor_session.txt through the real game in the editor's mode on a copy of
# the content folder, then checks the levels file it leaves and the log of the run.
# -DGAME=<voltmender> -DDATA=<content folder> -DSCRIPT=<file> -DFRAMES=<n> -DWORK=<dir>
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/save")
file(COPY "${DATA}/" DESTINATION "${WORK}/data")
set(levels "${WORK}/data/levels.dat")
file(READ "${levels}" before)
execute_process(
  COMMAND "${GAME}" --headless --editor --data-dir "${WORK}/data" --save-dir "${WORK}/save"
          --script "${SCRIPT}" --frames ${FRAMES} --report "${WORK}/report.json"
  RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET TIMEOUT 120)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the game exited with ${code}")
endif()

# The value of KEY in the file's lines (keys of the two sections never clash), or "<none>".
function(value_of lines key out)
  set(found "<none>")
  foreach(line IN LISTS lines)
    if(line MATCHES "^${key}=(.*)$")
      set(found "${CMAKE_MATCH_1}")
      break()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
function(expect what got want)
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "${what} is '${got}', not '${want}'")
  endif()
endfunction()

string(REPLACE "\n" ";" old_lines "${before}")
file(STRINGS "${levels}" new_lines)
value_of("${old_lines}" levels old_highest)
math(EXPR last "${old_highest}")
math(EXPR before_last "${old_highest} - 1")
math(EXPR after_last "${old_highest} + 1")
value_of("${old_lines}" 11 old_11)
value_of("${old_lines}" ${last} old_last)
value_of("${new_lines}" levels highest)
value_of("${new_lines}" bytes bytes)
value_of("${new_lines}" 10 new_10)
value_of("${new_lines}" ${before_last} new_before_last)
value_of("${new_lines}" ${last} new_last)
value_of("${new_lines}" ${after_last} new_after_last)
expect("HEADER levels" "${highest}" ${last})
expect("HEADER bytes" "${bytes}" 4)
# Level 10 was deleted: 11 became 10, the old last became the one before it, and the level
# added after the last took the old last's number.
expect("level 10" "${new_10}" "${old_11}")
expect("level ${before_last}" "${new_before_last}" "${old_last}")
# Emitter (0,4); receiver (4,4) turned to face it; a door (7,7) tied to the lever's cell (9,7).
expect("level ${last}" "${new_last}" "0004010001FF000404030201FF00070706000079000907130000FF00")
expect("level ${after_last}" "${new_after_last}" "")
file(READ "${levels}.bak" kept)
expect("levels.dat.bak" "${kept}" "${before}")

file(READ "${WORK}/save/voltmender.log" log)
if(NOT log MATCHES "The level checker says: resoluble en 0 giros")
  message(FATAL_ERROR "the checker's verdict was not shown: ${log}")
endif()
file(READ "${WORK}/report.json" report)
string(JSON scene GET "${report}" scene)
string(JSON coins GET "${report}" coins)
expect("the scene at the end" "${scene}" editor)
# The trial's win paid its coins on the panel; they went back when the trial ended.
expect("coins" "${coins}" "0.0")
