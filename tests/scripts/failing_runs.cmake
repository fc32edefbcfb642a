# Runs that cannot do what they were asked end with a non-zero code and say why in one line.
# -DGAME=<voltmender> -DDATA=<content folder> -DWORK=<dir>
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/empty" "${WORK}/fifo_data" "${WORK}/big_data")
file(COPY "${DATA}/" DESTINATION "${WORK}/fifo_data")
file(COPY "${DATA}/" DESTINATION "${WORK}/big_data")
file(REMOVE "${WORK}/fifo_data/levels.dat" "${WORK}/big_data/levels.dat")
execute_process(COMMAND mkfifo "${WORK}/fifo_data/levels.dat" RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "mkfifo failed")
endif()
execute_process(COMMAND truncate -s 16777217 "${WORK}/big_data/levels.dat")

# Each case: its arguments (a list joined by "|") and what its one line says.
set(cases
  "--script|${WORK}/no-such-script.txt=Cannot read the input script ${WORK}/no-such-script.txt"
  "--report|${WORK}/no-folder/report.json=Cannot write the report ${WORK}/no-folder/report.json"
  "--screenshot-at|2:${WORK}/no-folder/shot.png=Cannot write the screenshot of frame 2"
  "--data-dir|${WORK}/empty=The content folder ${WORK}/empty holds none of the game's files"
  "--data-dir|${WORK}/fifo_data=The content file ${WORK}/fifo_data/levels.dat is not a regular file"
  "--data-dir|${WORK}/big_data=The content file ${WORK}/big_data/levels.dat is larger than 16 MiB")
set(n 0)
foreach(c IN LISTS cases)
  math(EXPR n "${n} + 1")
  string(FIND "${c}" "=" eq)
  string(SUBSTRING "${c}" 0 ${eq} args)
  math(EXPR from "${eq} + 1")
  string(SUBSTRING "${c}" ${from} -1 line)
  string(REPLACE "|" ";" args "${args}")
  file(MAKE_DIRECTORY "${WORK}/save${n}")
  execute_process(
    COMMAND "${GAME}" --headless --frames 5 --save-dir "${WORK}/save${n}" ${args}
    RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE err TIMEOUT 60)
  if(code EQUAL 0 OR NOT code MATCHES "^[0-9]+$")
    message(FATAL_ERROR "${args}: the run ended with '${code}', not a failing code")
  endif()
  string(FIND "${err}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${args}: no line '${line}' in:\n${err}")
  endif()
endforeach()
