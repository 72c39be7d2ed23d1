# The save-record key of a development build without KESTRUNE_SECRET_KEY: made once in the build
# folder and readable by its owner only, since it decrypts every save record the build writes.
# Also runs on its own (the tests do): cmake -DKESTRUNE_KEY_FILE=FILE -P cmake/DevSecretKey.cmake
function(kestrune_dev_secret_key file out)
  if(NOT EXISTS ${file})
    # 44 characters in the form of a Base64 text, like a production key.
    string(RANDOM LENGTH 43 ALPHABET "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+/" _k)
    # Made empty and owner-only before the key goes in, so it is never in a file others may read.
    set(_new "${file}.new")
    file(WRITE ${_new} "")
    file(CHMOD ${_new} PERMISSIONS OWNER_READ OWNER_WRITE)
    file(APPEND ${_new} "${_k}=")
    file(RENAME ${_new} ${file})
    message(STATUS "KESTRUNE_SECRET_KEY not set: generated a development key in ${file}")
  else()
    # A key written before it was made owner-only is narrowed on the next configure.
    file(CHMOD ${file} PERMISSIONS OWNER_READ OWNER_WRITE)
  endif()
  file(READ ${file} _key)
  set(${out} "${_key}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED KESTRUNE_KEY_FILE)
  kestrune_dev_secret_key(${KESTRUNE_KEY_FILE} _key)
endif()
