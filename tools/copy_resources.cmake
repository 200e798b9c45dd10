# cmake -DSRC=dir -DDST=dir "-DKEEP=a;b" -P copy_resources.cmake
# Copies SRC into DST with relative paths (changed files only), then removes files of
# DST that SRC does not hold, except the relative paths in KEEP.
cmake_minimum_required(VERSION 3.22)
if(EXISTS "${SRC}")
  file(COPY "${SRC}/" DESTINATION "${DST}")
endif()
file(GLOB_RECURSE present RELATIVE "${DST}" "${DST}/*")
foreach(rel ${present})
  if(NOT EXISTS "${SRC}/${rel}" AND NOT rel IN_LIST KEEP)
    file(REMOVE "${DST}/${rel}")
  endif()
endforeach()
