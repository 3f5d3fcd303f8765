# Writes the desktop entry BRISEL_ENTRY from BRISEL_ENTRY_TEMPLATE with an Exec line that starts the
# program installed in BRISEL_BINDIR under CMAKE_INSTALL_PREFIX (run while installing).
if(IS_ABSOLUTE "${BRISEL_BINDIR}")
    set(program "${BRISEL_BINDIR}/brisel")
else()
    set(program "${CMAKE_INSTALL_PREFIX}/${BRISEL_BINDIR}/brisel")
endif()
# A path with characters the Exec line reserves is quoted: inside double quotes '"', '`', '$' and '\'
# take a backslash, '%' is doubled, and every backslash of the quoted text is escaped once more as a
# string value.
if(program MATCHES "^[A-Za-z0-9/._+-]+$")
    set(BRISEL_EXEC "${program}")
else()
    string(REPLACE "\\" "\\\\" quoted "${program}")
    string(REPLACE "\"" "\\\"" quoted "${quoted}")
    string(REPLACE "`" "\\`" quoted "${quoted}")
    string(REPLACE "$" "\\$" quoted "${quoted}")
    string(REPLACE "%" "%%" quoted "${quoted}")
    string(REPLACE "\\" "\\\\" quoted "${quoted}")
    set(BRISEL_EXEC "\"${quoted}\"")
endif()
configure_file("${BRISEL_ENTRY_TEMPLATE}" "${BRISEL_ENTRY}" @ONLY)
