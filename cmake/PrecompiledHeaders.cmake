# Precompiled headers. Parsing Qt's and GoogleTest's headers is most of what
# compiling one of our files costs, so each layer parses them once: the
# picture library its Qt Gui set, the toolkit layer its Qt Widgets set, which
# the library, the program, the tools and the benchmarks reuse, and the test
# support its set with GoogleTest, which every test program reuses.
option(DOLLWICK_PRECOMPILED_HEADERS "Precompile the Qt and GoogleTest headers" ON)

set(DOLLWICK_STANDARD_HEADERS <functional> <memory> <string> <string_view> <vector>)
set(DOLLWICK_GUI_HEADERS <QImage> <QPixmap> <QString> ${DOLLWICK_STANDARD_HEADERS})
set(DOLLWICK_WIDGET_HEADERS <QApplication> <QObject> <QWidget> ${DOLLWICK_GUI_HEADERS})
set(DOLLWICK_TEST_HEADERS <gtest/gtest.h> ${DOLLWICK_WIDGET_HEADERS})

# dollwick_precompile_headers(TARGET HEADERS...)
function(dollwick_precompile_headers target)
  if(DOLLWICK_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# dollwick_reuse_precompiled_headers(TARGET FROM): TARGET compiles with the
# same flags as FROM and takes its precompiled headers.
function(dollwick_reuse_precompiled_headers target from)
  if(DOLLWICK_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()
