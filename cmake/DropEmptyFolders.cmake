# Run by `cmake --install` (and cpack): removes the empty folders of the
# installed template, QVX_INSTALLED_TEMPLATE under the prefix, deepest first.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${QVX_INSTALLED_TEMPLATE}")
file(GLOB_RECURSE dirs LIST_DIRECTORIES true "${root}/*")
list(SORT dirs ORDER DESCENDING)
foreach(dir IN LISTS dirs)
  if(IS_DIRECTORY "${dir}" AND NOT IS_SYMLINK "${dir}")
    file(GLOB inside LIST_DIRECTORIES true "${dir}/*" "${dir}/.*")
    if(NOT inside)
      file(REMOVE_RECURSE "${dir}")
    endif()
  endif()
endforeach()
