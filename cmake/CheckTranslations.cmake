# Fails when a text of the sources has no English in its catalogue: lupdate is
# run over the sources into a copy of the committed .ts, which must then have
# no text left unfinished. Arguments: LUPDATE, TS_FILE, WORK_DIR, SOURCES (a
# list joined by "|").
string(REPLACE "|" ";" sources "${SOURCES}")
get_filename_component(ts_name ${TS_FILE} NAME)
file(MAKE_DIRECTORY ${WORK_DIR})
set(copy ${WORK_DIR}/${ts_name})
file(COPY_FILE ${TS_FILE} ${copy})
execute_process(COMMAND ${LUPDATE} -source-language ru_RU -locations none -no-obsolete ${sources} -ts ${copy}
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lupdate failed: ${errors}")
endif()
file(READ ${copy} catalogue)
string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*<translation type=\"unfinished\"" untranslated "${catalogue}")
if(untranslated)
    string(REGEX REPLACE "</source>[^;]*" "" listed "${untranslated}")
    string(REPLACE "<source>" "\n  " listed "${listed}")
    string(REPLACE ";" "" listed "${listed}")
    message(FATAL_ERROR "Texts without English in ${ts_name} (run the target update_translations, "
        "then translate them):${listed}")
endif()
