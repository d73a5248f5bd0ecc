# Writes the source file that defines what identifies the build (BuildNumber.hpp).
# Run at every build; the file is written only when its text changes, so that an
# unchanged commit recompiles nothing.
# In: SOURCE_DIR, OUTPUT, BUILD_NUMBER (may be empty), GIT_EXECUTABLE (may be empty).
set(identity "${BUILD_NUMBER}")
# Only the project's own checkout: a source archive unpacked inside another one
# must not show that one's commit.
if(identity STREQUAL "" AND GIT_EXECUTABLE AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(
    COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" log -1 --abbrev=10 --date=short "--format=%h %cd"
    OUTPUT_VARIABLE identity
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET
    RESULT_VARIABLE failed)
  if(failed)
    set(identity "")
  endif()
endif()
string(REPLACE "\\" "\\\\" identity "${identity}")
string(REPLACE "\"" "\\\"" identity "${identity}")
set(text "// Written by the build from WriteBuildNumber.cmake; do not edit.
#include \"core/product/BuildNumber.hpp\"

namespace cadenzio::BuildInfo {

const char* const buildNumber = \"${identity}\";

} // namespace cadenzio::BuildInfo
")
set(written "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" written)
endif()
if(NOT written STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
