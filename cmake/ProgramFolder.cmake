# qvx_program_folder(<target> <folder> [ALL])
# A custom target that lays out a program folder: the database (made by
# qvx_dbinit when the folder has none), the invoice archive and definition
# folders with the sample print forms, and the manual. A database already
# in the folder is never replaced.
set(QVX_DEFINE_FOLDERS
    DenpyoKensakuFilter CustomerKensakuFilter ShohinKensakuFilter
    DenpyoPrintForm DenpyoListPrintForm TsukiSeikyushoPrintForm
    CustomerPrintForm CustomerListPrintForm ShohinPrintForm ShohinListPrintForm)
set(QVX_SAMPLE_FOLDERS
    DenpyoPrintSampleForm DenpyoListPrintSampleForm TsukiSeikyushoPrintSampleForm
    CustomerPrintSampleForm CustomerListPrintSampleForm ShohinPrintSampleForm
    ShohinListPrintSampleForm)

function(qvx_program_folder target folder)
  set(mkdirs ${folder}/DATABASE/TsukiSeikyusho)
  foreach(f ${QVX_DEFINE_FOLDERS} ${QVX_SAMPLE_FOLDERS})
    list(APPEND mkdirs ${folder}/Define/${f})
  endforeach()
  add_custom_target(${target} ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${mkdirs}
    COMMAND qvx_dbinit ${folder}/DATABASE/QVX.MDB
    COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/samples -DDST=${folder}/Define
            -P ${CMAKE_SOURCE_DIR}/cmake/CopySamples.cmake
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/help/Quorvex5.html ${folder}/Quorvex5.html
    DEPENDS qvx_dbinit
    COMMENT "Preparing the program folder ${folder}")
endfunction()
