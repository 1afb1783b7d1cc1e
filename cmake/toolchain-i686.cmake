# 32-bit Windows; its programs run with Wine's 32-bit loader.
set(NORMDIALOG_TARGET_ARCH i686)
set(NORMDIALOG_WINE_LOADER /usr/lib/wine/wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain.cmake)
