# The texts that files outside C++ carry as well come from form itself: each FORM_TEXT(kName, "text")
# line of form/include/form/Texts.inc becomes the variable form_kName, which configure_file fills in
# for @form_kName@ in those files' templates (the desktop entry, the page, the Windows resources and
# installer). A change of Texts.inc configures the build again.
set(form_texts_file ${PROJECT_SOURCE_DIR}/form/include/form/Texts.inc)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${form_texts_file})
file(STRINGS ${form_texts_file} form_text_lines ENCODING UTF-8 REGEX "^FORM_TEXT")
foreach(line IN LISTS form_text_lines)
  # The C++ side reads the text as a string literal: with no quote or backslash inside, both read
  # the same characters.
  if(NOT line MATCHES "^FORM_TEXT\\((k[A-Za-z0-9]+), \"([^\"\\\\]*)\"\\)$")
    message(FATAL_ERROR "${form_texts_file}: not one text as FORM_TEXT(kName, \"text\"): ${line}")
  endif()
  set(form_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
endforeach()
foreach(name kTitle kOk kStandInFont)
  if(NOT DEFINED form_${name})
    message(FATAL_ERROR "${form_texts_file} has no ${name}")
  endif()
endforeach()
