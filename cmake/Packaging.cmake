# The Debian package of the installed layout (bin/tavlin, lib/locale,
# lib/tavlin-runtime.jar, share/doc/tavlin) under /usr:
#   cmake --build build --target package    (or: cd build && cpack -G DEB)
# writes build/tavlin_<version>_<arch>.deb. The packaged program runs with
# NUVODIR=/usr, its catalogues being in /usr/lib/locale.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavlin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tavlin developers")
set(CPACK_PACKAGE_CONTACT "The Tavlin developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "unit-test skeletons, stubs and metrics for Java sources")
set(CPACK_PACKAGE_DESCRIPTION
    "tavlin analyses Java source files with its own Java front end and writes a
test-case skeleton per class under test (JUnit or J2MEUnit style) with a suite
harness, compilable stubs of the classes to stub, and an XML metrics file per
source file (line counts, Halstead measures, cyclomatic numbers).
The generated Java compiles and runs against /usr/lib/tavlin-runtime.jar.
Run the program with NUVODIR=/usr so that it finds its catalogues.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Tavlin developers")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends: from the shared libraries the program links (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The front end reads the Java system classes of an installed Java (lib/modules,
# through JAVA_HOME or the javac on PATH); a JDK also compiles the generated tests.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "default-jre-headless | java-runtime-headless")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "default-jdk-headless | java-sdk-headless")

include(CPack)
