/* Preloaded into the programs of the sanitizer test run (scripts/test.sh):
 * dlclose does nothing, so the libraries a program loaded are still there
 * when the leak check runs at its exit, and their leaks can be named by
 * library in lsan.supp (drivers and SDL's D-Bus are unloaded before it).
 * Built without the sanitizers: plain programs load it too. */
#include <stddef.h>

int dlclose(void* handle) {
  (void)handle;
  return 0;
}
