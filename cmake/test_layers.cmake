# Every CTest entry carries the label of the layer it tests, so that `ctest -L toolkit` runs the
# toolkit's tests and `ctest -L packaging` the installer's. A test folder names its layer once, at
# its top, with normdialog_test_layer(); CTest then gives that label to every test registered in
# the folder, by add_test or by GoogleTest's discovery, including tests added later. Folders
# below do not take their parent's label (CTest applies a folder's labels to its own tests only),
# so each test folder names its own. tests/habits/check_labels.py fails the run on an entry
# without a layer.
set(NORMDIALOG_TEST_LAYERS win helpers listing toolkit dialog control registration hosts packaging native)

# normdialog_test_layer(LAYER... [EXTRA label...]): the labels of every test in this folder.
function(normdialog_test_layer)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "EXTRA")
  if(NOT arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "normdialog_test_layer: name a layer (${NORMDIALOG_TEST_LAYERS})")
  endif()
  foreach(layer IN LISTS arg_UNPARSED_ARGUMENTS)
    if(NOT layer IN_LIST NORMDIALOG_TEST_LAYERS)
      message(FATAL_ERROR "normdialog_test_layer: ${layer} is not a layer (${NORMDIALOG_TEST_LAYERS})")
    endif()
  endforeach()
  set_property(DIRECTORY PROPERTY LABELS ${arg_UNPARSED_ARGUMENTS} ${arg_EXTRA})
endfunction()
