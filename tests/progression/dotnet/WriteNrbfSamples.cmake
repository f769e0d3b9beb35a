# Compiles NrbfSamples.cs with Mono and runs it, so the runtime's own BinaryFormatter writes the
# codec's sample messages into OUT. Run by the test fixture that the sample tests require:
#   cmake -DSOURCE=NrbfSamples.cs -DOUT=folder -P WriteNrbfSamples.cmake
find_program(MCS mcs)
find_program(MONO mono)
if(NOT MCS OR NOT MONO)
  message(FATAL_ERROR "The .NET sample messages are written by Mono's BinaryFormatter: install "
                      "mono-mcs and mono-runtime (tools/setup.sh does)")
endif()
set(work "${OUT}.new")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")
execute_process(COMMAND "${MCS}" -nologo "-out:${work}/NrbfSamples.exe" "${SOURCE}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "mcs could not compile ${SOURCE}")
endif()
execute_process(COMMAND "${MONO}" "${work}/NrbfSamples.exe" "${work}/messages" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the sample writer failed (${status})")
endif()
# Only a complete set replaces the last one.
file(REMOVE_RECURSE "${OUT}")
file(RENAME "${work}/messages" "${OUT}")
file(REMOVE_RECURSE "${work}")
