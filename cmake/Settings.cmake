# Build settings compiled into a generated header. Secrets come from the environment of the
# build (or of the run, see platform/Secrets) and never live in the source.
set(KESTRUNE_TITLE_ID "KESTRUNE" CACHE STRING "Game backend title id")
set(KESTRUNE_BACKEND_URL "" CACHE STRING "Game backend address; empty starts the local backend")
set(KESTRUNE_AD_APP_KEY "kestrune-local-ads" CACHE STRING "Ad network application key")
set(KESTRUNE_PLAY_STORE_URL "https://play.google.com/store/apps/details?id=com.kestrune.ludo" CACHE STRING "")
set(KESTRUNE_APP_STORE_URL "https://apps.apple.com/app/kestrune-ludo" CACHE STRING "")
set(KESTRUNE_PRIVACY_POLICY_URL "https://kestrune.example/privacy" CACHE STRING "")
set(KESTRUNE_FACEBOOK_URL "https://facebook.com/kestrune" CACHE STRING "")
set(KESTRUNE_INSTAGRAM_URL "https://instagram.com/kestrune" CACHE STRING "")
set(KESTRUNE_YOUTUBE_URL "https://youtube.com/@kestrune" CACHE STRING "")
set(KESTRUNE_AD_SAMPLE_URL "https://kestrune.example/ads/sample" CACHE STRING "Page the simulated banner opens")
set(KESTRUNE_PUSH_APP_ID "kestrune-local-push" CACHE STRING "Push-notification service application id")
set(KESTRUNE_UPDATE_AVAILABLE OFF CACHE BOOL "Store update check answer of this build")

# Secrets: from the build environment. Without a save-record key the game keeps one of its own
# in each data folder's credential store, so every build and every rebuild reads the same record.
set(KESTRUNE_SECRET_KEY "$ENV{KESTRUNE_SECRET_KEY}")
if(KESTRUNE_SECRET_KEY STREQUAL "")
  message(STATUS "KESTRUNE_SECRET_KEY not set: each data folder keeps its own save-record key")
endif()
set(KESTRUNE_ERROR_WEBHOOK_URL "$ENV{KESTRUNE_ERROR_WEBHOOK_URL}")

if(KESTRUNE_UPDATE_AVAILABLE)
  set(KESTRUNE_UPDATE_AVAILABLE_BOOL true)
else()
  set(KESTRUNE_UPDATE_AVAILABLE_BOOL false)
endif()
# An installed program finds its data from its own folder (bin/ -> ../share/kestrune); a build
# finds it in the source tree it was configured from.
file(RELATIVE_PATH KESTRUNE_ASSETS_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/kestrune)
configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildSettings.h.in ${CMAKE_BINARY_DIR}/generated/BuildSettings.h @ONLY)
