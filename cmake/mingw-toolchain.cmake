# Cross-build for Windows with mingw-w64; programs run under Wine. Included by the per-target
# toolchain files, which set NORMDIALOG_TARGET_ARCH and NORMDIALOG_WINE_LOADER first.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${NORMDIALOG_TARGET_ARCH})
set(NORMDIALOG_TARGET_PREFIX ${NORMDIALOG_TARGET_ARCH}-w64-mingw32)

# The posix thread model gives std::mutex and std::thread, which GoogleTest needs.
set(CMAKE_C_COMPILER ${NORMDIALOG_TARGET_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NORMDIALOG_TARGET_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${NORMDIALOG_TARGET_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${NORMDIALOG_TARGET_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Everything static but the system DLLs, so the component needs no mingw runtime beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/run-under-wine.sh ${NORMDIALOG_WINE_LOADER})
