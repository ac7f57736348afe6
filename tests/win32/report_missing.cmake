# cmake -DWHAT=... -P report_missing.cmake: the test that stands in for the
# Windows checks when a tool they need is not installed. It fails, saying so.
message(FATAL_ERROR "${WHAT} is not installed, so the 32-bit Windows module and the Windows "
                    "build of modhost are not checked.\n"
                    "Install it with scripts/install-deps.sh (as root).")
