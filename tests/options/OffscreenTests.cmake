# Included by ctest after the test list of test_options.
if(test_options_TESTS)
  set_tests_properties(${test_options_TESTS} PROPERTIES
    ENVIRONMENT "WORMDRIFT_MESSAGES=stderr;QT_QPA_PLATFORM=offscreen")
endif()
