# Read by CTest: one bad-file test per data file the demo reads and case,
# each file once, from what `lister` prints (kind, global, path a line).
execute_process(COMMAND "${lister}" OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  # Shown as a failing test rather than as a matrix that quietly shrank.
  add_test(scenes_bad_file_list "${lister}")
  return()
endif()
string(REGEX MATCHALL " data/[^\n]+" paths "${listing}")
set(files)
foreach(path ${paths})
  string(REGEX REPLACE "^ data/" "" file "${path}")
  list(APPEND files ${file})
endforeach()
list(REMOVE_DUPLICATES files)
foreach(file ${files})
  string(REPLACE "/" "_" id ${file})
  foreach(case missing empty half random foreign)
    add_test(scenes_bad_file_${id}_${case} "${program}")
    set_tests_properties(scenes_bad_file_${id}_${case} PROPERTIES WORKING_DIRECTORY "${build}" TIMEOUT 600
      ENVIRONMENT "FJOLBAR_BAD_FILE=${file};FJOLBAR_BAD_CASE=${case};MESA_SHADER_CACHE_DIR=${build}/mesa-shader-cache")
  endforeach()
endforeach()
