# 64-bit Windows; its programs run with Wine's 64-bit loader.
set(NORMDIALOG_TARGET_ARCH x86_64)
set(NORMDIALOG_WINE_LOADER /usr/lib/wine/wine64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain.cmake)
