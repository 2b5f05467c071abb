# libwebm ships no CMake or pkg-config file; Debian's package holds the callback parser headers.
find_path(WebM_INCLUDE_DIR NAMES webm/webm_parser.h)
find_library(WebM_LIBRARY NAMES webm)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(WebM REQUIRED_VARS WebM_LIBRARY WebM_INCLUDE_DIR)
if(WebM_FOUND AND NOT TARGET WebM::WebM)
  add_library(WebM::WebM UNKNOWN IMPORTED)
  set_target_properties(WebM::WebM PROPERTIES
    IMPORTED_LOCATION "${WebM_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${WebM_INCLUDE_DIR}")
endif()
mark_as_advanced(WebM_INCLUDE_DIR WebM_LIBRARY)
