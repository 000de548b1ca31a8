# Writes OUTPUT_DIR/BinaryData.h and BinaryData.cpp holding the given files as byte arrays,
# named like JUCE's binary data ("kbd3.png" becomes BinaryData::kbd3_png and kbd3_pngSize).
# Usage: cmake -DOUTPUT_DIR=... -DFILES="a.png|b.png" -P EmbedFiles.cmake
string(REPLACE "|" ";" FILES "${FILES}")

set(header "#pragma once\n\nnamespace BinaryData\n{\n")
set(source "#include \"BinaryData.h\"\n\nnamespace BinaryData\n{\n")

foreach(file IN LISTS FILES)
    get_filename_component(name "${file}" NAME)
    string(MAKE_C_IDENTIFIER "${name}" symbol)
    file(READ "${file}" hex HEX)
    file(SIZE "${file}" size)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
    string(APPEND header "extern const char* ${symbol};\nconst int ${symbol}Size = ${size};\n")
    string(APPEND source "static const unsigned char ${symbol}_data[] = {\n${bytes}0 };\nconst char* ${symbol} = (const char*) ${symbol}_data;\n\n")
endforeach()

string(APPEND header "}\n")
string(APPEND source "}\n")
file(WRITE "${OUTPUT_DIR}/BinaryData.h.new" "${header}")
file(WRITE "${OUTPUT_DIR}/BinaryData.cpp.new" "${source}")
file(COPY_FILE "${OUTPUT_DIR}/BinaryData.h.new" "${OUTPUT_DIR}/BinaryData.h" ONLY_IF_DIFFERENT)
file(COPY_FILE "${OUTPUT_DIR}/BinaryData.cpp.new" "${OUTPUT_DIR}/BinaryData.cpp" ONLY_IF_DIFFERENT)
