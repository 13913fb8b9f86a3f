# Cross build for 64-bit ARM Linux with Debian's cross compiler (scripts/setup-cross.sh
# installs it and unpacks the few arm64 libraries a build without SDL links into
# KELVORA_CROSS_ROOT).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Passed on to CMake's own test builds of the compiler.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KELVORA_CROSS_ROOT)
if(NOT KELVORA_CROSS_ROOT)
    message(FATAL_ERROR "Set KELVORA_CROSS_ROOT to the folder scripts/setup-cross.sh filled")
endif()
set(KELVORA_CROSS_LIBDIR "${KELVORA_CROSS_ROOT}/usr/lib/aarch64-linux-gnu")

# arm64 libraries from the unpacked packages; architecture-free headers and CMake
# package files (JSON, command-line parsing) from the host.
set(CMAKE_FIND_ROOT_PATH "${KELVORA_CROSS_ROOT}" /usr/aarch64-linux-gnu /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(ENV{PKG_CONFIG_LIBDIR} "${KELVORA_CROSS_LIBDIR}/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${KELVORA_CROSS_ROOT}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${KELVORA_CROSS_LIBDIR}")
