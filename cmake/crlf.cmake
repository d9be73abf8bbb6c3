# A text file with CRLF line ends, for the Windows archive (Notepad before
# Windows 10 shows LF-only text as one line). Written whole or not at all.
# usage: cmake -DIN=FILE -DOUT=FILE -P crlf.cmake
if(NOT EXISTS "${IN}")
  message(FATAL_ERROR "${IN}: no such file")
endif()
file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}.part" "${text}")
file(RENAME "${OUT}.part" "${OUT}")
