# What a host integrator installs: the header's pkg-config and CMake files, each package's copyright
# and changelog, and the Debian packages CPack builds from the three components (scripts/package.sh).
include(CMakePackageConfigHelpers)

set(TALVO_CMAKE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/RConsumoObjetoCusto)
configure_package_config_file(cmake/RConsumoObjetoCustoConfig.cmake.in
  ${CMAKE_BINARY_DIR}/packaging/RConsumoObjetoCustoConfig.cmake
  INSTALL_DESTINATION ${TALVO_CMAKE_INSTALL_DIR}
  PATH_VARS CMAKE_INSTALL_INCLUDEDIR TALVO_PLUGIN_INSTALL_DIR)
# The exports are only added to within a major version.
write_basic_package_version_file(${CMAKE_BINARY_DIR}/packaging/RConsumoObjetoCustoConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
file(RELATIVE_PATH TALVO_PC_PREFIX_FROM_PCDIR ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" TALVO_PC_PREFIX_FROM_PCDIR "${TALVO_PC_PREFIX_FROM_PCDIR}")
configure_file(cmake/rconsumoobjetocusto.pc.in ${CMAKE_BINARY_DIR}/packaging/rconsumoobjetocusto.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/RConsumoObjetoCustoConfig.cmake
              ${CMAKE_BINARY_DIR}/packaging/RConsumoObjetoCustoConfigVersion.cmake
        DESTINATION ${TALVO_CMAKE_INSTALL_DIR} COMPONENT dev)
install(FILES ${CMAKE_BINARY_DIR}/packaging/rconsumoobjetocusto.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

set(CPACK_PACKAGE_NAME rconsumoobjetocusto)
set(CPACK_PACKAGE_VENDOR "Equipe de relatórios do ERP")
# The maintainer a distributor puts in (-DCPACK_PACKAGE_CONTACT=...).
set(CPACK_PACKAGE_CONTACT "Equipe de relatórios do ERP <relatorios@erp.example>" CACHE STRING "The packages' maintainer")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(TALVO_DEB_VERSION ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})

# Debian wants a copyright file and a changelog in each package's documentation folder.
string(TIMESTAMP TALVO_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog.Debian @ONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
execute_process(COMMAND ${GZIP_PROGRAM} -9nc ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
                OUTPUT_FILE ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS packaging/rconsumoobjetocusto-demo.1)
execute_process(COMMAND ${GZIP_PROGRAM} -9nc ${CMAKE_SOURCE_DIR}/packaging/rconsumoobjetocusto-demo.1
                OUTPUT_FILE ${CMAKE_BINARY_DIR}/packaging/rconsumoobjetocusto-demo.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/rconsumoobjetocusto-demo.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT demo)

set(talvo_components runtime dev demo)
set(talvo_package_runtime rconsumoobjetocusto)
set(talvo_package_dev rconsumoobjetocusto-dev)
set(talvo_package_demo rconsumoobjetocusto-demo)
foreach(component IN LISTS talvo_components)
  string(TOUPPER ${component} COMPONENT)
  set(CPACK_DEBIAN_${COMPONENT}_PACKAGE_NAME ${talvo_package_${component}})
  install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${talvo_package_${component}} COMPONENT ${component})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${talvo_components})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The demo host links the demo server's library, which lies in the plug-in's private folder.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

# The plug-in: Qt's own texts in Portuguese and the fonts that stand in for the layouts' Arial are
# read at run time, so dpkg-shlibdeps cannot see them. Its debug information goes to a -dbgsym
# package of its own.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-liberation2")
set(CPACK_DEBIAN_RUNTIME_DEBUGINFO_PACKAGE ON)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
  "relatório Consumo por Objeto de Custo para o ERP
Plug-in que o ERP carrega com dlopen: a tela do relatório do consumo de
itens de estoque e de materiais e serviços de aplicação direta por objeto
de custo, com visualização, impressão e exportação em PDF, planilha Excel
e CSV. Trabalha na conexão do ERP com o banco (SQLite ou PostgreSQL).")

set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "rconsumoobjetocusto (= ${TALVO_DEB_VERSION})")
set(CPACK_COMPONENT_DEV_DESCRIPTION
  "relatório Consumo por Objeto de Custo - arquivos de integração
O cabeçalho das funções C que o ERP chama no plug-in, o da biblioteca de
sessões do banco de demonstração, e os arquivos de pkg-config e de CMake
que dizem onde estão os cabeçalhos e as bibliotecas.")

set(CPACK_DEBIAN_DEMO_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_DEMO_PACKAGE_DEPENDS "rconsumoobjetocusto (= ${TALVO_DEB_VERSION})")
set(CPACK_DEBIAN_DEMO_DEBUGINFO_PACKAGE ON)
set(CPACK_COMPONENT_DEMO_DESCRIPTION
  "relatório Consumo por Objeto de Custo - ERP de demonstração
Um pequeno ERP que cria um banco de demonstração (--demo-db), abre a
sessão de um usuário e carrega o plug-in instalado: o relatório numa
janela, ou gravado em PDF, planilha e CSV. Traz também a biblioteca C
que prepara a conexão de outro programa como sessão desse banco.")

include(CPack)
