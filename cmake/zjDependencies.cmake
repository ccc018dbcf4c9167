# The libraries the toolkit is built on. zjConfig.cmake finds the same ones again for a project
# that uses an installed zj, so keep the two lists alike.
set(OpenGL_GL_PREFERENCE LEGACY)
find_package(OpenGL REQUIRED)
find_package(FLTK REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(X11 REQUIRED)
find_package(Threads REQUIRED)

# FLTK's find module gives variables, and on Debian imported targets (fltk, fltk_gl, ...) seen only
# below the directory that found them. Inside this build the layer links them as found; installed,
# it names zj::FLTK, which zjConfig.cmake makes from the user's own find of FLTK.
function(zj_link_fltk target)
  target_include_directories(${target} SYSTEM PUBLIC "$<BUILD_INTERFACE:${FLTK_INCLUDE_DIR}>")
  target_link_libraries(${target} PUBLIC "$<BUILD_INTERFACE:${FLTK_LIBRARIES}>"
                        "$<INSTALL_INTERFACE:zj::FLTK>")
endfunction()
