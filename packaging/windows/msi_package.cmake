# The Windows Installer package, made by CPack's External generator from the
# program's files as CPack staged them (CPACK_TEMPORARY_DIRECTORY): wixl-heat
# lists them as components, and wixl builds the package of dollwick.wxs.in
# and that list; CPack copies it to the other packages.
set(staging ${CPACK_TEMPORARY_DIRECTORY})
set(work ${CPACK_TOPLEVEL_DIRECTORY}/msi)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

# The staged files, one a line, as wixl-heat reads them; the marker is not
# among them, as dollwick.wxs.in installs it with the Start-menu entry.
file(GLOB_RECURSE files LIST_DIRECTORIES false ${staging}/*)
list(SORT files)
list(JOIN files "\n" file_list)
file(WRITE ${work}/files.txt "${file_list}\n")
execute_process(COMMAND wixl-heat -p ${staging}/ --directory-ref INSTALLDIR --component-group ProgramFiles
    --var var.SourceDir --win64
  INPUT_FILE ${work}/files.txt OUTPUT_FILE ${work}/files.wxs COMMAND_ERROR_IS_FATAL ANY)

# wixl takes the files' paths relative to the folder it runs in, here the
# work folder.
file(WRITE ${work}/${CPACK_DOLLWICK_INSTALLED_MARKER}
  "Installed: Dollwick works in a folder of the user, LOCALAPPDATA\\Dollwick.")
set(DOLLWICK_MARKER_FILE ${CPACK_DOLLWICK_INSTALLED_MARKER})
file(COPY_FILE ${CPACK_NSIS_MUI_ICON} ${work}/dollwick.ico)
set(DOLLWICK_ICON_FILE dollwick.ico)
configure_file(${CMAKE_CURRENT_LIST_DIR}/dollwick.wxs.in ${work}/dollwick.wxs @ONLY)
file(RELATIVE_PATH source_folder ${work} ${staging})

set(package ${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.msi)
execute_process(COMMAND wixl --arch x64 -D SourceDir=${source_folder} -D Win64=yes -o ${package}
    dollwick.wxs files.wxs
  WORKING_DIRECTORY ${work} COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_EXTERNAL_BUILT_PACKAGES ${package})
