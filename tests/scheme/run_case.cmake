# Runs one case file through scheme-eval and compares its output with the
# expected output beside it (NAME.scm -> NAME.out).
string(REGEX REPLACE "\\.scm$" ".out" expected_file "${CASE}")
if(NOT EXISTS "${expected_file}")
    message(FATAL_ERROR "missing expected output ${expected_file}")
endif()
execute_process(COMMAND "${EVAL}" "${CASE}" OUTPUT_VARIABLE actual RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "scheme-eval exited with ${status}")
endif()
file(READ "${expected_file}" expected)
if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "output differs from ${expected_file}\n--- expected\n${expected}--- actual\n${actual}")
endif()
