# Plays LEVEL with KEYS twice: both runs must end EXPECT and print the same.
foreach(run 1 2)
  execute_process(COMMAND ${RUNNER} --expect ${EXPECT} --show-every 50 ${LEVEL} ${KEYS}
    OUTPUT_VARIABLE out${run} RESULT_VARIABLE rc${run})
  if(NOT rc${run} EQUAL 0)
    message(FATAL_ERROR "run ${run} did not end ${EXPECT} (exit ${rc${run}}):\n${out${run}}")
  endif()
endforeach()
if(NOT out1 STREQUAL out2)
  message(FATAL_ERROR "two runs printed different output:\n${out1}\n----\n${out2}")
endif()
message(STATUS "${out1}")
