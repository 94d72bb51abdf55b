zel_test_area(vny_crash_capture_tests DIRS sources/crashhandler/capture EXCLUDE "/child/"
  LIBS vny_crash_capture zel_test_support)
if(TARGET vny_crash_capture_tests)
  add_executable(vny_crash_child ${CMAKE_CURRENT_LIST_DIR}/CrashChild.cpp)
  # Named by the Objective-C runtime's file name, for the object check.
  add_library(vny_crash_objc SHARED ${CMAKE_CURRENT_LIST_DIR}/ObjcFault.cpp)
  set_target_properties(vny_crash_objc PROPERTIES OUTPUT_NAME "objc.vnytest")
  zel_warnings(vny_crash_objc)
  target_link_libraries(vny_crash_child PRIVATE vny_crash_capture vny_crash_objc)
  target_compile_options(vny_crash_child PRIVATE -fno-omit-frame-pointer)
  zel_warnings(vny_crash_child)
  add_dependencies(vny_crash_capture_tests vny_crash_child)
  target_compile_definitions(vny_crash_capture_tests PRIVATE VNY_CRASH_CHILD="$<TARGET_FILE:vny_crash_child>")
endif()
