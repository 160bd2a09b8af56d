# `cpack -G DEB` in a build folder makes tarnwell_<version>_<arch>.deb from the
# install rules. Its dependencies come from the libraries the programs link
# (dpkg-shlibdeps), so that `apt install ./tarnwell_*.deb` pulls in Qt, eSpeak
# NG with its voice data, and the sound-server client.
set(CPACK_GENERATOR DEB)
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME tarnwell)
set(CPACK_PACKAGE_VENDOR "The Tarnwell developers")
set(CPACK_PACKAGE_CONTACT "The Tarnwell developers <reader@tarnwell.example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://tarnwell.example.org/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "talking-book reader for one novel")
set(CPACK_PACKAGE_DESCRIPTION
  "Tarnwell shows the novel \"The Voyage of Jasper Tarnwell\" by Amos Pellinger\n"
  "and reads it aloud from the caret, paragraph by paragraph and sentence by\n"
  "sentence, through the eSpeak NG speech engine. It keeps one bookmark,\n"
  "enlarges the text, works with a screen reader and answers the media keys.\n"
  "\n"
  "The package also holds tarnwell-pipeline, which prints the speech markup\n"
  "the reader makes of a text, and tarnwell-make-book.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Speech is heard through the desktop's sound server; the reader starts
# without one and reports it at Read.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pulseaudio | pipewire-pulse")

include(CPack)
