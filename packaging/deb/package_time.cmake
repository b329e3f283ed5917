# Run by cpack before it makes the package: without SOURCE_DATE_EPOCH in
# the environment, the time of the changelog's newest entry stands in for
# the files' times, so that the same tree makes the same package byte for
# byte whether the variable is set or not.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_ZELKOVA_RELEASE_TIME}")
endif()
