# The WebAssembly build: emscripten's toolchain, with SDL2, Bullet and SQLite from the prefix
# web/build-deps.sh makes (-DMF_WEB_PREFIX=...), and the header-only libraries copied there.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MF_WEB_PREFIX)  # CMake's own checks load this file too
if(NOT MF_WEB_PREFIX)
  message(FATAL_ERROR "MF_WEB_PREFIX is not set: run `make web` (it builds the dependencies first)")
endif()
# FORCE: a rebuilt prefix (new versions) has a new path, and the cache must follow it.
set(SDL2_DIR "${MF_WEB_PREFIX}/lib/cmake/SDL2" CACHE PATH "" FORCE)
set(glm_DIR "${MF_WEB_PREFIX}/lib/cmake/glm" CACHE PATH "" FORCE)
set(nlohmann_json_DIR "${MF_WEB_PREFIX}/lib/cmake/nlohmann_json" CACHE PATH "" FORCE)
set(SQLite3_INCLUDE_DIR "${MF_WEB_PREFIX}/include" CACHE PATH "" FORCE)
set(SQLite3_LIBRARY "${MF_WEB_PREFIX}/lib/libsqlite3.a" CACHE FILEPATH "" FORCE)
set(BULLET_INCLUDE_DIR "${MF_WEB_PREFIX}/include/bullet" CACHE PATH "" FORCE)
set(BULLET_DYNAMICS_LIBRARY "${MF_WEB_PREFIX}/lib/libBulletDynamics.a" CACHE FILEPATH "" FORCE)
set(BULLET_COLLISION_LIBRARY "${MF_WEB_PREFIX}/lib/libBulletCollision.a" CACHE FILEPATH "" FORCE)
set(BULLET_MATH_LIBRARY "${MF_WEB_PREFIX}/lib/libLinearMath.a" CACHE FILEPATH "" FORCE)
set(BULLET_SOFTBODY_LIBRARY "${MF_WEB_PREFIX}/lib/libBulletSoftBody.a" CACHE FILEPATH "" FORCE)

# Every target of the game: exceptions caught (emscripten leaves them off by default), and
# coroutines through libc++ 13's experimental header (web/compat/coroutine).
set(CMAKE_CXX_FLAGS_INIT "-fexceptions -fcoroutines-ts -Wno-deprecated-experimental-coroutine -Wno-unknown-warning-option -isystem ${CMAKE_CURRENT_LIST_DIR}/compat")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
