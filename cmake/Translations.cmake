# Translations of the program's texts: src/resources/translations/vaultkeeper_LANG.ts, compiled by
# lrelease at every build into a resource of the core library (":/i18n/vaultkeeper_LANG.qm").
# "cmake --build build --target vk_lupdate" refreshes the .ts files from the sources; the test
# translations_complete lists every text that has no translation.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(LRELEASE lrelease HINTS /usr/lib/qt5/bin REQUIRED)
find_program(LUPDATE lupdate HINTS /usr/lib/qt5/bin REQUIRED)
set(VK_TS_DIR ${PROJECT_SOURCE_DIR}/src/resources/translations)
set(VK_TS_SOURCES ${PROJECT_SOURCE_DIR}/src)
file(GLOB VK_TS_FILES CONFIGURE_DEPENDS ${VK_TS_DIR}/*.ts)

set(qm_dir ${CMAKE_CURRENT_BINARY_DIR}/translations)
set(qrc ${qm_dir}/translations.qrc)
set(qrc_text "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/i18n\">\n")
set(qm_files)
foreach(ts ${VK_TS_FILES})
  get_filename_component(name ${ts} NAME_WE)
  add_custom_command(OUTPUT ${qm_dir}/${name}.qm
    COMMAND ${LRELEASE} -silent ${ts} -qm ${qm_dir}/${name}.qm
    DEPENDS ${ts}
    VERBATIM)
  list(APPEND qm_files ${qm_dir}/${name}.qm)
  string(APPEND qrc_text "  <file>${name}.qm</file>\n")
endforeach()
string(APPEND qrc_text "</qresource>\n</RCC>\n")
file(CONFIGURE OUTPUT ${qrc} CONTENT "${qrc_text}")

# rcc by hand: the .qm files exist only once their commands ran, which AUTORCC does not wait for.
set(qrc_cpp ${qm_dir}/qrc_translations.cpp)
add_custom_command(OUTPUT ${qrc_cpp}
  COMMAND Qt5::rcc --name translations --output ${qrc_cpp} ${qrc}
  DEPENDS ${qrc} ${qm_files}
  VERBATIM)
set_source_files_properties(${qrc_cpp} PROPERTIES SKIP_AUTOGEN ON)
target_sources(vkcore PRIVATE ${qrc_cpp})

# The English file holds only the plural forms of the texts as written ("%n file(s)").
set(VK_TS_ENGLISH ${VK_TS_DIR}/vaultkeeper_en.ts)
set(VK_TS_TRANSLATIONS ${VK_TS_FILES})
list(REMOVE_ITEM VK_TS_TRANSLATIONS ${VK_TS_ENGLISH})
add_custom_target(vk_lupdate
  COMMAND ${LUPDATE} -silent -locations none -no-obsolete ${VK_TS_SOURCES} -ts ${VK_TS_TRANSLATIONS}
  COMMAND ${LUPDATE} -silent -locations none -no-obsolete -pluralonly ${VK_TS_SOURCES} -ts ${VK_TS_ENGLISH}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "Updating the translation sources from the program's texts"
  VERBATIM)
add_test(NAME translations_complete
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/dist/translations.py ${LUPDATE} ${VK_TS_SOURCES} ${VK_TS_FILES})
