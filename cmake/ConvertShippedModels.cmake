# Runs "quorvelle -c" on the files given, which the program converts in their
# order into one address space and answers 1 for success. The run keeps the
# builder's own settings out: a user's import settings must not change the
# files the program ships.
#
# -DPROGRAM=<quorvelle> -DFILES=<file>|<file>|... -DSETTINGS=<folder>
string(REPLACE "|" ";" files "${FILES}")
set(ENV{XDG_CONFIG_HOME} "${SETTINGS}")
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
execute_process(COMMAND "${PROGRAM}" -c ${files} RESULT_VARIABLE result)
if(NOT result EQUAL 1)
    message(FATAL_ERROR "Converting the shipped models failed (exit code ${result})")
endif()
