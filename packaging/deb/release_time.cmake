# The time of the newest entry of a Debian changelog, in seconds since
# 1970: its trailer line " -- NAME <MAIL>  Sun, 20 Dec 2026 12:00:00 +0000".
# The package and the manual pages take their dates from it, so that the
# same tree always makes the same files.
function(zelkova_release_time changelog out)
  file(STRINGS ${changelog} trailers REGEX "^ -- ")
  list(GET trailers 0 trailer)
  string(REGEX MATCH
    "> +[A-Za-z]+, +([0-9]+) ([A-Za-z]+) ([0-9]+) ([0-9]+):([0-9]+):([0-9]+) ([-+])([0-9][0-9])([0-9][0-9])$"
    matched "${trailer}")
  if(NOT matched)
    message(FATAL_ERROR "no date in the newest entry of ${changelog}: ${trailer}")
  endif()
  set(day ${CMAKE_MATCH_1})
  set(year ${CMAKE_MATCH_3})
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(FIND months ${CMAKE_MATCH_2} month)
  if(month LESS 0)
    message(FATAL_ERROR "no month '${CMAKE_MATCH_2}' in the newest entry of ${changelog}")
  endif()
  # The days since 1970-01-01 of a date of the Gregorian calendar, counted
  # from March so that the leap day ends a year.
  math(EXPR month "${month} + 1")
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR month "${month} + 9")
  else()
    math(EXPR month "${month} - 3")
  endif()
  math(EXPR days "${year} * 365 + ${year} / 4 - ${year} / 100 + ${year} / 400
                  + (153 * ${month} + 2) / 5 + ${day} - 1 - 719468")
  # The local time less the zone's offset east of Greenwich.
  math(EXPR offset "(${CMAKE_MATCH_8} * 60 + ${CMAKE_MATCH_9}) * 60")
  if(CMAKE_MATCH_7 STREQUAL "-")
    math(EXPR offset "-${offset}")
  endif()
  math(EXPR seconds "${days} * 86400 + (${CMAKE_MATCH_4} * 60 + ${CMAKE_MATCH_5}) * 60
                     + ${CMAKE_MATCH_6} - (${offset})")
  set(${out} ${seconds} PARENT_SCOPE)
endfunction()
