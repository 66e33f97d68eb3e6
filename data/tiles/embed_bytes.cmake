# Writes a file's bytes into a C++ source as an array, so that a small
# picture sheet is part of the program itself.
#
#   cmake -DINPUT=<file> -DOUTPUT=<source.cpp> -DNAME=<symbol> -P embed_bytes.cmake
#
# The source defines, in namespace mv::embedded,
#   extern const unsigned char NAME[];  extern const std::size_t NAME_size;
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
# 32 bytes a line, each as 0xNN.
string(REPEAT "[0-9a-f]" 64 line_digits)
string(REGEX REPLACE "(${line_digits})" "\\1\n" lines "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${lines}")
get_filename_component(source_name ${INPUT} NAME)
file(WRITE ${OUTPUT}
  "// Generated from ${source_name} by embed_bytes.cmake; do not edit.\n"
  "#include <cstddef>\n\n"
  "namespace mv::embedded {\n\n"
  "extern const unsigned char ${NAME}[];\n"
  "extern const std::size_t ${NAME}_size;\n"
  "const unsigned char ${NAME}[] = {\n${body}\n};\n"
  "const std::size_t ${NAME}_size = ${size};\n\n"
  "}  // namespace mv::embedded\n")
