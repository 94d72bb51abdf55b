zel_test_area(vny_crash_capture_tests DIRS sources/crashhandler/capture EXCLUDE "/child/"
  LIBS vny_crash_capture zel_test_support)
